// A small static file server for the browser build: build/web at the root and, for the browser
// test, the scenario scripts under /scenarios/. Used by ./play --web and the browser test.
// As a program: node scripts/serve-web.mjs FOLDER [--host H] [--port N]
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json", ".script": "text/plain; charset=utf-8",
};

// roots: [[urlPrefix, folder], ...]; the longest matching prefix wins. Paths never leave a folder.
export function serve(roots, { host = "127.0.0.1", port = 8080 } = {}) {
  const sorted = [...roots].sort((a, b) => b[0].length - a[0].length);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const root = sorted.find(([prefix]) => path.startsWith(prefix));
    if (!root || (request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(404).end();
      return;
    }
    const relative = normalize(path.slice(root[0].length)).replace(/^(\.\.(\/|\\|$))+/, "");
    let file = join(root[1], relative);
    if (!file.startsWith(normalize(root[1] + sep)) && file !== normalize(root[1])) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, "index.html");
      const size = statSync(file).size;
      response.writeHead(200, {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Content-Length": size,
        "Cache-Control": "no-cache",
      });
      if (request.method === "HEAD") response.end();
      else createReadStream(file).pipe(response);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const folder = args[0];
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && args[i + 1] ? args[i + 1] : fallback;
  };
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8080"));
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node scripts/serve-web.mjs FOLDER [--host H] [--port N]");
    process.exit(2);
  }
  serve([["/", folder]], { host, port })
    .then(() => {
      // On every address, the ones a phone on the same network can open.
      const hosts = host === "0.0.0.0"
        ? Object.values(networkInterfaces()).flat().filter((a) => a.family === "IPv4").map((a) => a.address)
        : [host];
      for (const shown of hosts) console.log(`Runewake is served at http://${shown}:${port}/`);
      console.log("Ctrl+C stops the server.");
    })
    .catch((error) => {
      console.error(`cannot serve on ${host}:${port}: ${error.message}`);
      process.exit(1);
    });
}
