// Finishes the browser build's site: copies the page and the manifest beside the program, draws
// the home-screen icons from the first mage's sprite and writes the service worker with the
// list of the site's files and a version named by their contents.
// Usage: node make-site.mjs SITE-SOURCES SPRITES-DIR OUTPUT-DIR
import { createHash } from "node:crypto";
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const [sources, sprites, output] = process.argv.slice(2);
if (!output) {
  console.error("usage: node make-site.mjs SITE-SOURCES SPRITES-DIR OUTPUT-DIR");
  process.exit(2);
}

for (const file of ["index.html", "page.js", "manifest.webmanifest"]) copyFileSync(join(sources, file), join(output, file));

// The first frame of a .sprite file as rows of [r, g, b, a] (null where clear).
function readSprite(path) {
  const palette = new Map([[".", null]]);
  const rows = [];
  let section = "";
  for (const raw of readFileSync(path, "utf8").split("\n")) {
    const line = raw.replace(/\r$/, "");
    if (line.startsWith("#") || line.trim() === "") {
      if (section === "frame" && rows.length > 0 && line.trim() === "") section = "done";
      continue;
    }
    if (line === "palette" || line === "frame") {
      if (line === "frame" && rows.length > 0) section = "done";
      else section = line;
      continue;
    }
    if (section === "palette") {
      const [key, hex] = line.trim().split(/\s+/);
      const value = parseInt(hex, 16);
      palette.set(key, hex.length === 8 ? [value >>> 24, (value >>> 16) & 255, (value >>> 8) & 255, value & 255]
                                        : [value >>> 16, (value >>> 8) & 255, value & 255, 255]);
    } else if (section === "frame") {
      rows.push([...line.trim()].map((key) => {
        if (!palette.has(key)) throw new Error(`${path}: key '${key}' is not in the palette`);
        return palette.get(key);
      }));
    }
  }
  if (rows.length === 0) throw new Error(`${path}: no frame`);
  return rows;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buffer) {
  let c = 0xffffffff;
  for (const byte of buffer) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}
function png(size, pixel) {
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; x++) raw.set(pixel(x, y), y * (size * 4 + 1) + 1 + x * 4);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
    chunk("IDAT", deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}

// The mage in the middle of the icon's safe circle, in whole pixels, on the game's night violet.
const mage = readSprite(join(sprites, "mage_1.sprite"));
const height = mage.length;
const width = Math.max(...mage.map((row) => row.length));
const background = [0x1b, 0x15, 0x30, 255];
for (const size of [192, 512]) {
  const scale = Math.max(1, Math.floor((size * 0.6) / Math.max(width, height)));
  const left = Math.floor((size - width * scale) / 2);
  const top = Math.floor((size - height * scale) / 2);
  writeFileSync(join(output, `icon-${size}.png`), png(size, (x, y) => {
    const row = mage[Math.floor((y - top) / scale)];
    const color = row && x >= left ? row[Math.floor((x - left) / scale)] : null;
    if (!color) return background;
    const a = color[3] / 255;
    return [0, 1, 2].map((i) => Math.round(color[i] * a + background[i] * (1 - a))).concat(255);
  }));
}

const files = ["index.html", "page.js", "manifest.webmanifest", "icon-192.png", "icon-512.png", "runewake.js",
  "runewake.wasm", "runewake.data"];
const hash = createHash("sha256");
for (const file of files) hash.update(readFileSync(join(output, file)));
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(join(sources, "sw.js"), "utf8")
  .replace("@VERSION@", version)
  .replace("@FILES@", JSON.stringify(["./", ...files]));
writeFileSync(join(output, "sw.js"), worker);
