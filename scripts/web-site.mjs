#!/usr/bin/env node
// Makes the browser build's site from what emscripten built: the game's files named by their content
// hash (so a browser keeps them for good), the page with those names written in, the service worker
// with its version and file lists, the manifest and icons, the pictures fetched on first use, and a
// brotli and a gzip copy of every file worth compressing. Two runs on the same input give the same
// bytes.
//
//   node scripts/web-site.mjs BUILD_DIR SOURCE_DIR
//
// writes BUILD_DIR/site (whole: what was there goes).
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const [buildDir, sourceDir] = process.argv.slice(2);
if (!buildDir || !sourceDir) {
  console.error("usage: web-site.mjs BUILD_DIR SOURCE_DIR");
  process.exit(2);
}
const site = path.join(buildDir, "site");
const web = path.join(sourceDir, "engine", "web");
// Pictures of levels: shown only once a picture level opens, so fetched then (the first download holds
// only their sizes, see cmake/web-page.cmake).
const lazyFolder = "Sprites/PatternFlip";
// The page's icons by their names on the site, from the ones scripts/make_icons.py draws.
const iconNames = { "web-192.png": "web-192.png", "web-512.png": "quiltra-512.png",
  "maskable-192.png": "maskable-192.png", "maskable-512.png": "maskable-512.png",
  "apple-touch-180.png": "apple-touch-180.png", "badge-96.png": "badge-96.png" };

const hashOf = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex").slice(0, 12);
const read = (file) => fs.readFileSync(file);
function hashedName(name, bytes) {
  const ext = path.extname(name);
  return `${path.basename(name, ext)}-${hashOf(bytes)}${ext}`;
}
function write(relative, bytes) {
  const file = path.join(site, relative);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, bytes);
  return relative;
}

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });

// The file packager names its package with a random identifier at every link (it keys a package cache
// this page does not use): the package's own hash takes its place, so a build gives the same script
// every time.
const data = read(path.join(buildDir, "quiltra.data"));
let script = read(path.join(buildDir, "quiltra.js")).toString("utf8");
const uuid = hashOf(data).padEnd(32, "0");
const packageId = `${uuid.slice(0, 8)}-${uuid.slice(8, 12)}-${uuid.slice(12, 16)}-${uuid.slice(16, 20)}-${uuid.slice(20, 32)}`;
const uuidPattern = /"package_uuid":\s*"[0-9a-f-]{36}"/g;
if (!uuidPattern.test(script)) {
  console.error("web-site: the packager's package identifier was not found in quiltra.js");
  process.exit(1);
}
script = script.replace(uuidPattern, `"package_uuid": "${packageId}"`);

const files = {};
for (const [name, bytes] of [["quiltra.wasm", read(path.join(buildDir, "quiltra.wasm"))], ["quiltra.data", data],
  ["quiltra.js", Buffer.from(script, "utf8")]]) {
  files[name] = write(hashedName(name, bytes), bytes);
}

const lazy = {};
const lazyDir = path.join(sourceDir, "Resources", lazyFolder);
for (const name of fs.readdirSync(lazyDir).filter((n) => n.endsWith(".png")).sort()) {
  const bytes = read(path.join(lazyDir, name));
  lazy[`/Resources/${lazyFolder}/${name}`] = write(`pictures/${hashedName(name, bytes)}`, bytes);
}

const icons = [];
for (const [name, drawn] of Object.entries(iconNames)) {
  const file = path.join(sourceDir, "Resources", "Icons", drawn);
  if (fs.existsSync(file)) icons.push(write(`icons/${name}`, read(file)));
  else console.warn(`web-site: no icon ${file} (scripts/make_icons.py draws it); the page cannot be installed`);
}
// The come-back invitation's picture, shown by the browser beside its text.
icons.push(write("icons/notify_icon_big.png", read(path.join(sourceDir, "Resources", "Sprites", "Notifications",
  "notify_icon_big.png"))));
write("manifest.webmanifest", read(path.join(web, "manifest.webmanifest")));

let page = read(path.join(buildDir, "quiltra.html")).toString("utf8");
page = page.replace(/<!-- The build's own script tag[^>]*-->\s*<template id="built-script">[\s\S]*?<\/template>\s*/, "");
if (!page.includes('"__QUILTRA_FILES__"')) {
  console.error("web-site: the page has no place for its file names");
  process.exit(1);
}
page = page.replace('"__QUILTRA_FILES__"', JSON.stringify({ files, lazy }));
write("index.html", page);

// The version is everything the worker hands out.
const precache = ["./", "manifest.webmanifest", ...icons, ...Object.values(files)];
const version = hashOf(Buffer.from(JSON.stringify([page, precache, read(path.join(web, "manifest.webmanifest"))
  .toString("utf8"), read(path.join(web, "service-worker.js")).toString("utf8")])));
const worker = read(path.join(web, "service-worker.js")).toString("utf8")
  .replace('"__VERSION__"', JSON.stringify(version))
  .replace("__PRECACHE__", JSON.stringify(precache))
  .replace("__LAZY__", JSON.stringify(Object.values(lazy)));
write("sw.js", worker);

// Compressed copies (serve.mjs sends them to a browser that accepts them). PNG files are compressed
// already.
let raw = 0;
let brotli = 0;
for (const relative of ["index.html", "sw.js", "manifest.webmanifest", ...Object.values(files)]) {
  const file = path.join(site, relative);
  const bytes = read(file);
  const br = zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
  fs.writeFileSync(file + ".br", br);
  fs.writeFileSync(file + ".gz", zlib.gzipSync(bytes, { level: 9 }));
  raw += bytes.length;
  brotli += br.length;
  console.log(`web-site: ${relative} ${bytes.length} bytes, brotli ${br.length}`);
}
console.log(`web-site: version ${version}; first download ${raw} bytes, ${brotli} with brotli; ` +
  `${Object.keys(lazy).length} pictures fetched on first use`);
