// A small static server for the browser build's site (build/web/site): the page, its service worker and
// manifest, and the game's files, with the types a browser insists on. Used by scripts/web and by the
// browser test.
//
// Caching: a file whose name carries its content hash (quiltra-1a2b3c4d5e6f.wasm) never changes, so it is
// sent with "immutable" and a year's max-age; everything else (the page, the worker, the manifest) is
// revalidated on every visit with its ETag and answered 304 when unchanged. A precompressed copy beside a
// file (NAME.br, NAME.gz) is sent when the browser accepts that encoding.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import crypto from "node:crypto";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

// A name with a content hash in it, as the site is built: stem-<12 hex digits>.ext.
const hashedName = /-[0-9a-f]{12}\.[a-z0-9]+$/;

// The encodings the browser accepts, best first, that have a copy beside the file.
function encodingFor(file, acceptEncoding) {
  const accepted = new Set(
    String(acceptEncoding || "")
      .split(",")
      .map((part) => part.trim().split(";"))
      .filter(([, q]) => !q || Number(q.trim().replace(/^q=/, "")) > 0)
      .map(([name]) => name.trim().toLowerCase()),
  );
  for (const [name, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (accepted.has(name) && fs.existsSync(file + suffix)) return { name, file: file + suffix };
  }
  return null;
}

// Serves the files of root (and nothing outside it) on host:port; port 0 takes a free one.
// options.offline: a function; while it returns true every request is refused (a network that is down).
// options.onRequest: called with the path of every request answered.
export function serve(root, host = "127.0.0.1", port = 0, options = {}) {
  const base = path.resolve(root);
  const etags = new Map();  // file -> [mtimeMs, size, etag]
  function etagOf(file, stat) {
    const known = etags.get(file);
    if (known && known[0] === stat.mtimeMs && known[1] === stat.size) return known[2];
    const tag = `"${crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex").slice(0, 24)}"`;
    etags.set(file, [stat.mtimeMs, stat.size, tag]);
    return tag;
  }
  const server = http.createServer((req, res) => {
    if (options.offline && options.offline()) {
      req.socket.destroy();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (options.onRequest) options.onRequest(name);
    if (name === "/") name = "/index.html";
    const file = path.resolve(base, "." + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404).end();
      return;
    }
    const immutable = hashedName.test(path.basename(file));
    const tag = etagOf(file, stat);
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": immutable ? "public, max-age=31536000, immutable" : "no-cache",
      ETag: tag,
      Vary: "Accept-Encoding",
    };
    if (req.headers["if-none-match"] === tag) {
      res.writeHead(304, headers).end();
      return;
    }
    const encoded = encodingFor(file, req.headers["accept-encoding"]);
    if (encoded) headers["Content-Encoding"] = encoded.name;
    const sent = encoded ? encoded.file : file;
    headers["Content-Length"] = fs.statSync(sent).size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else fs.createReadStream(sent).pipe(res);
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
