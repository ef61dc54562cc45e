// A small static server for the browser build: the page, its script, its WebAssembly and its packed
// content, with the types a browser insists on. Used by scripts/web and by the browser test.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// Serves the files of root (and nothing outside it) on host:port; port 0 takes a free one.
export function serve(root, host = "127.0.0.1", port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name === "/") name = "/quiltra.html";
    const file = path.resolve(base, "." + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, host, () => resolve(server));
  });
}

// node serve.mjs ROOT [HOST] [PORT]: serve until stopped.
if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
  const server = await serve(root, host, Number(port));
  const address = server.address();
  console.log(`Quiltra is served on http://${address.address}:${address.port}/ (Ctrl-C stops)`);
}
