// The reference MCP client from the npm registry against Trevix's MCP server, over the
// transport named on the command line ("sse" or "streamable") at the given address. It lists
// the tools, calls "echo" (or the tool named third, with the JSON arguments named fourth) and
// prints what it saw as one line of JSON.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { SSEClientTransport } from "@modelcontextprotocol/sdk/client/sse.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [transportName, address, tool = "echo", toolArguments = '{"text":"sdk"}'] = process.argv.slice(2);
const url = new URL(address);
const transport = transportName === "sse" ? new SSEClientTransport(url) : new StreamableHTTPClientTransport(url);
const client = new Client({ name: "trevix-transport-test", version: "1.0.0" });
await client.connect(transport);
const listed = await client.listTools();
const called = await client.callTool({ name: tool, arguments: JSON.parse(toolArguments) });
console.log(JSON.stringify({
  server: client.getServerVersion(),
  capabilities: client.getServerCapabilities(),
  tools: listed.tools.map((tool) => tool.name),
  echo: called.content.map((item) => item.text),
  isError: called.isError ?? false,
}));
await client.close();
