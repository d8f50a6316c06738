// The reference MCP client from the npm registry against Trevix's MCP server, over the
// transport named on the command line ("sse" or "streamable") at the given address. It lists
// the tools, calls "echo" and prints what it saw as one line of JSON.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { SSEClientTransport } from "@modelcontextprotocol/sdk/client/sse.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [transportName, address] = process.argv.slice(2);
const url = new URL(address);
const transport = transportName === "sse" ? new SSEClientTransport(url) : new StreamableHTTPClientTransport(url);
const client = new Client({ name: "trevix-transport-test", version: "1.0.0" });
await client.connect(transport);
const listed = await client.listTools();
const echo = await client.callTool({ name: "echo", arguments: { text: "sdk" } });
console.log(JSON.stringify({
  server: client.getServerVersion(),
  capabilities: client.getServerCapabilities(),
  tools: listed.tools.map((tool) => tool.name),
  echo: echo.content.map((item) => item.text),
  isError: echo.isError ?? false,
}));
await client.close();
