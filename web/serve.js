// A static server for the web bundle as a host should serve it: each file's precompressed .br or .gz
// sent as it is when the browser accepts that encoding (never compressed on the fly), with the type
// of the original, `Vary: Accept-Encoding`, content-hashed names cached for ever and the page
// revalidated on every load.
//   node web/serve.js [DIR] [PORT]     (DIR defaults to build/web/bundle, PORT to 8080)
// The browser tests use serve() and check what was sent.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".atlas": "text/plain; charset=utf-8",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};
// Names the bundle gives by content hash: a new build gives new names.
const kHashed = /\.[0-9a-f]{12}\.[a-z]+$/;

function accepts(req, encoding) {
  return new RegExp(`\\b${encoding}\\b`).test(req.headers["accept-encoding"] || "");
}

// Resolves with the listening server; with `served` (an array) each request is recorded in it as
// {path, status, encoding, bytes}.
function serve(dir, { port = 0, host = "127.0.0.1", served = null } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://localhost").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(root, path.normalize(name));
    const record = { path: "/" + name, status: 404, encoding: null, bytes: 0 };
    if (served) served.push(record);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found\n");
      return;
    }
    let body = file;
    const headers = {
      "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
      "Cache-Control": kHashed.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      "Vary": "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    for (const [encoding, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (accepts(req, encoding) && fs.existsSync(file + ext)) {
        body = file + ext;
        headers["Content-Encoding"] = encoding;
        record.encoding = encoding;
        break;
      }
    }
    const data = fs.readFileSync(body);
    headers["Content-Length"] = data.length;
    record.status = 200;
    record.bytes = data.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : data);
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const dir = process.argv[2] || path.join(__dirname, "..", "build", "web", "bundle");
  const port = Number(process.argv[3] || process.env.PORT || 8080);
  serve(dir, { port }).then((server) => {
    console.log(`Lumivex in the browser: http://localhost:${server.address().port}/  (Ctrl-C stops the server)`);
  });
}
