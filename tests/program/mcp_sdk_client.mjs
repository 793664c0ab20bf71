// Drives `tavorline mcp` with the official MCP TypeScript SDK client over
// standard input and output, and prints what came back as one JSON object.
// Usage: node mcp_sdk_client.mjs <tavorline> <work folder>
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { InitializeResultSchema } from "@modelcontextprotocol/sdk/types.js";

const [executable, folder] = process.argv.slice(2);
const results = { errors: [] };
const timeout = { timeout: 10000 };

const transport = new StdioClientTransport({ command: executable, args: ["mcp", "--demo"], stderr: "pipe" });
const client = new Client({ name: "tavorline-program-test", version: "1.0.0" });
client.onerror = (error) => results.errors.push(String(error));

function text(result) {
  return { text: result.content.map((part) => part.text).join(""), isError: result.isError === true };
}

async function call(name, args) {
  try {
    return text(await client.callTool({ name, arguments: args }, undefined, timeout));
  } catch (error) {
    return { thrown: String(error), code: error.code };
  }
}

async function attempt(work) {
  try {
    return await work();
  } catch (error) {
    return { thrown: String(error), code: error.code };
  }
}

try {
  await client.connect(transport, timeout);
  results.serverVersion = client.getServerVersion();
  results.tools = (await client.listTools(undefined, timeout)).tools.map((tool) => tool.name);
  results.ping = await attempt(async () => (await client.ping(timeout), "pong"));
  // An argument value that reads like a request member.
  results.commandId = await call("tavorline.apply", { command: "id" });
  results.commandMethod = await call("tavorline.apply", { command: "method" });
  // A "name" inside the arguments must not choose the tool.
  results.nameInArguments = await call("tavorline.apply", { name: "tavorline.undo", command: "layer.add" });
  // Escapes decoded: a line feed separates script steps.
  results.scriptWithLineFeed = await call("tavorline.runScript", { script: "layer.add\npage.add" });
  // "notifications/" inside a request is only text.
  results.scriptNamingNotifications = await call("tavorline.runScript", { script: "# notifications/initialized\nlayer.add" });
  // Paths with a quote and a non-ASCII letter reach the disk as written.
  results.quotedPath = await call("tavorline.export", { path: `${folder}/say "hi".svg` });
  results.accentedPath = await call("tavorline.export", { path: `${folder}/café.png` });
  // A secret-holding kernel table is not read as a script.
  results.environScript = await call("tavorline.runScript", { path: "/proc/self/environ" });

  // A tool call sent as a notification runs and gets no reply.
  const before = JSON.parse(text(await client.callTool({ name: "tavorline.info", arguments: {} }, undefined, timeout)).text);
  results.layersBeforeNotification = before.layers;
  await client.notification({ method: "tools/call", params: { name: "tavorline.apply", arguments: { command: "layer.add" } } });
  const after = JSON.parse(text(await client.callTool({ name: "tavorline.info", arguments: {} }, undefined, timeout)).text);
  results.layersAfter = after.layers;

  results.resource = await attempt(async () => (await client.readResource({ uri: "document://current" }, timeout)).contents[0]);
  results.otherResource = await attempt(async () => await client.readResource({ uri: "file:///etc/passwd" }, timeout));
  results.initialize20241105 = await attempt(async () =>
    (await client.request(
      { method: "initialize", params: { protocolVersion: "2024-11-05", capabilities: {}, clientInfo: { name: "t", version: "1" } } },
      InitializeResultSchema, timeout)).protocolVersion);
  results.unknownTool = await call("tavorline.paint", {});
} catch (error) {
  results.fatal = String(error);
} finally {
  await client.close().catch(() => {});
}
process.stdout.write(JSON.stringify(results) + "\n");
