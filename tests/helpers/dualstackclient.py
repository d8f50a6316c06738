#!/usr/bin/env python3
"""A client on an IPv6 socket that reaches 127.0.0.1 as ::ffff:127.0.0.1, the way runtimes
whose sockets are dual-stack by default (Java's among them) connect to a local server.

  dualstackclient.py plugin <port> <registration id> <marker>
      registers with the plug-in server, sends the log line <marker>, and prints the events
      it receives ("event willAppear <context> <column> <row>", ...) until "willAppear" came
      or the server closed the connection ("closed"); "refused" when the handshake fails
  dualstackclient.py http <port>
      posts an MCP "initialize" to /mcp and prints the status code of the answer ("refused"
      when the connection is reset first)
"""
import json
import socket
import sys


def connect(port):
    client = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
    client.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
    client.settimeout(15)
    client.connect(("::ffff:127.0.0.1", port))
    return client


def exchange(port, request, end):
    """Connects, sends the request and reads until the end marker; the client (None when the
    connection failed) and what was read (empty when reset)."""
    try:
        client = connect(port)
        client.sendall(request)
        answer = b""
        while end not in answer:
            chunk = client.recv(1024)
            if not chunk:
                break
            answer += chunk
        return client, answer
    except OSError:
        return None, b""


def read_exactly(client, count):
    data = b""
    while len(data) < count:
        chunk = client.recv(count - len(data))
        if not chunk:
            raise ConnectionError("closed")
        data += chunk
    return data


def read_frame(client):
    head = read_exactly(client, 2)
    length = head[1] & 0x7F
    if length == 126:
        length = int.from_bytes(read_exactly(client, 2), "big")
    elif length == 127:
        length = int.from_bytes(read_exactly(client, 8), "big")
    return head[0] & 0x0F, read_exactly(client, length)


def send_text(client, text):
    payload = text.encode()
    head = bytes([0x81])
    if len(payload) < 126:
        head += bytes([0x80 | len(payload)])
    else:
        head += bytes([0x80 | 126]) + len(payload).to_bytes(2, "big")
    client.sendall(head + b"\0\0\0\0" + payload)


def plugin(port, registration_id, marker):
    client, answer = exchange(port, b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                    b"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
                              b"\r\n\r\n")
    if not answer.startswith(b"HTTP/1.1 101"):
        print("refused", flush=True)
        return
    send_text(client, json.dumps({"event": "registerPlugin", "uuid": registration_id}))
    send_text(client, json.dumps({"event": "logMessage", "payload": {"message": marker}}))
    try:
        while True:
            opcode, payload = read_frame(client)
            if opcode == 8:
                break
            if opcode != 1:
                continue
            frame = json.loads(payload)
            coordinates = frame.get("payload", {}).get("coordinates", {})
            print("event", frame.get("event"), frame.get("context", "-"), coordinates.get("column", "-"),
                  coordinates.get("row", "-"), flush=True)
            if frame.get("event") == "willAppear":
                return
    except (OSError, ConnectionError):
        pass
    print("closed", flush=True)


def http(port):
    body = json.dumps({"jsonrpc": "2.0", "id": 1, "method": "initialize",
                       "params": {"protocolVersion": "2024-11-05"}}).encode()
    _, answer = exchange(port, b"POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nContent-Type: application/json\r\n"
                               b"Accept: application/json, text/event-stream\r\nContent-Length: %d\r\n\r\n"
                         % (port, len(body)) + body, b"\r\n")
    fields = answer.split(b" ")
    print(fields[1].decode() if answer.startswith(b"HTTP/1.1 ") and len(fields) > 1 else "refused", flush=True)


if __name__ == "__main__":
    if sys.argv[1] == "plugin":
        plugin(int(sys.argv[2]), sys.argv[3], sys.argv[4])
    else:
        http(int(sys.argv[2]))
