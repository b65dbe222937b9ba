// The page's particle textures, 32 x 32 white with alpha, each from one formula of the pixel's offset from
// the centre. The exported engine code draws the same formulas with WritePixelFast (engine_export.js), so a
// texture looks the same in both.
"use strict";

Designer.kTextureSize = 32;

Designer.kTextureNames = {
  dot: "Soft dot",
  spark: "Spark",
  flake: "Flake",
  smoke: "Smoke puff",
  streak: "Streak",
};

// Alpha 0..255 of pixel (x, y). Angles are in degrees, as the engine's Sin, Cos and ATan2 take them.
Designer.TextureAlpha = function (name, x, y) {
  const rad = Math.PI / 180;
  const dx = x - 15.5, dy = y - 15.5;
  const d = Math.sqrt(dx * dx + dy * dy) / 16;
  const f = Math.max(0, 1 - d);
  let v;
  switch (name) {
    case "spark": {
      const core = Math.max(0, 1 - d * 1.6);
      const rx = Math.max(0, 1 - Math.abs(dx) / 1.5), ry = Math.max(0, 1 - Math.abs(dy) / 1.5);
      v = Math.min(1, core + (rx + ry) * f * 0.8);
      break;
    }
    case "flake": {
      const c = Math.max(0, Math.cos(6 * Math.atan2(dy, dx)));
      const core = Math.max(0, 1 - d * 3);
      v = Math.min(1, Math.pow(c, 6) * f + core);
      break;
    }
    case "smoke": {
      const s = Math.sin(x * 50 * rad) * Math.cos(y * 40 * rad);
      v = 0.9 * Math.pow(f, 1.5) * (0.7 + 0.3 * s);
      break;
    }
    case "streak":
      v = Math.max(0, 1 - Math.abs(dx) / 2.5) * Math.max(0, 1 - Math.abs(dy) / 16);
      break;
    default: // dot
      v = f;
  }
  return Math.round(255 * v);
};

// RGBA bytes of a texture.
Designer.TexturePixels = function (name) {
  const n = Designer.kTextureSize;
  const pixels = new Uint8Array(n * n * 4);
  for (let y = 0; y < n; y++) {
    for (let x = 0; x < n; x++) {
      const i = 4 * (y * n + x);
      pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
      pixels[i + 3] = Designer.TextureAlpha(name, x, y);
    }
  }
  return pixels;
};

// The same formula as engine code: statements that set the Integer variable `alpha` from the Integers x, y.
Designer.TextureEngineCode = function (name) {
  const head = [
    "dx# = x - 15.5",
    "dy# = y - 15.5",
    "d# = Sqr(dx * dx + dy * dy) / 16",
    "f# = 1 - d",
    "If f < 0 Then f = 0",
  ];
  let body;
  switch (name) {
    case "spark":
      body = [
        "core# = 1 - d * 1.6",
        "If core < 0 Then core = 0",
        "rx# = 1 - Abs(dx) / 1.5",
        "If rx < 0 Then rx = 0",
        "ry# = 1 - Abs(dy) / 1.5",
        "If ry < 0 Then ry = 0",
        "v# = core + (rx + ry) * f * 0.8",
        "If v > 1 Then v = 1",
      ];
      break;
    case "flake":
      body = [
        "c# = Cos(6 * ATan2(dy, dx))",
        "If c < 0 Then c = 0",
        "core# = 1 - d * 3",
        "If core < 0 Then core = 0",
        "v# = c ^ 6 * f + core",
        "If v > 1 Then v = 1",
      ];
      break;
    case "smoke":
      body = ["s# = Sin(x * 50) * Cos(y * 40)", "v# = 0.9 * f ^ 1.5 * (0.7 + 0.3 * s)"];
      break;
    case "streak":
      body = [
        "ax# = 1 - Abs(dx) / 2.5",
        "If ax < 0 Then ax = 0",
        "ay# = 1 - Abs(dy) / 16",
        "If ay < 0 Then ay = 0",
        "v# = ax * ay",
      ];
      break;
    default:
      body = ["v# = f"];
  }
  return head.concat(body, ["alpha = 255 * v"]);
};

// --- Pictures the user opens ---------------------------------------------------------------------------------
// The engine loads a picture as a texture at the next power of two on each side, each texel the picture's
// pixel at floor(texel * pictureSide / textureSide) (no filtering). With the alpha flag, a picture with an
// alpha channel keeps it and one without takes the mean of red, green and blue (rounded down) as its alpha;
// with the masked flag, pure black texels become transparent black and every other texel is opaque. The page
// builds the same texels, so it draws the picture as the engine will.

// Larger pictures are refused: no engine texture this size is sensible for a particle.
Designer.kPictureSideLimit = 2048;
Designer.kPictureByteLimit = 32 * 1024 * 1024;

// The engine's texture flags (1 colour, 2 alpha, 4 masked) for a picture's transparency.
Designer.kTextureFlags = { alpha: "1 + 2", black: "1 + 4" };

Designer.EngineTextureSide = function (side) {
  let texture = 1;
  while (texture < side) texture *= 2;
  return texture;
};

// The picture's kind from its first bytes, whether it carries an alpha channel, and whether the file holds the
// whole picture (some browsers draw what there is of a cut-off file; the engine refuses it); null when it is
// none of PNG, BMP or JPEG.
Designer.PictureKind = function (bytes) {
  const starts = (...signature) => signature.every((b, i) => bytes[i] === b);
  const word = (at) => ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
  const littleWord = (at) => (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;
  if (starts(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)) {
    // Colour type (byte 25 of the header chunk) 4 or 6 has alpha; a transparency chunk adds it to the others.
    // The chunks must run whole up to the end chunk.
    let alpha = bytes[25] === 4 || bytes[25] === 6, complete = false;
    for (let at = 8; at + 12 <= bytes.length;) {
      const length = word(at);
      const type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
      if (at + 12 + length > bytes.length) break;
      if (type === "tRNS") alpha = true;
      if (type === "IEND") {
        complete = true;
        break;
      }
      at += 12 + length;
    }
    return { kind: "png", alpha: alpha, complete: complete };
  }
  if (starts(0x42, 0x4d)) {
    // Uncompressed rows of 4-byte multiples after the pixel offset; compressed ones must at least start.
    const offset = littleWord(10), width = littleWord(18), height = Math.abs(littleWord(22) | 0);
    const bits = bytes[28] | (bytes[29] << 8), compression = littleWord(30);
    const rows = compression === 0 ? Math.ceil((width * bits) / 32) * 4 * height : 1;
    return { kind: "bmp", alpha: false, complete: bytes.length >= 54 && offset + rows <= bytes.length };
  }
  if (starts(0xff, 0xd8, 0xff)) {
    // The end-of-image marker, allowing for a little padding after it.
    let complete = false;
    for (let at = bytes.length - 2; at >= Math.max(2, bytes.length - 64) && !complete; at--) {
      complete = bytes[at] === 0xff && bytes[at + 1] === 0xd9;
    }
    return { kind: "jpg", alpha: false, complete: complete };
  }
  return null;
};

// A picture's pixels as they are in the file: RGBA bytes, not premultiplied, no colour conversion (read
// through WebGL: a 2D canvas would premultiply them and lose colour where alpha is low).
Designer.ReadPictureBitmap = function (bitmap) {
  const canvas = document.createElement("canvas");
  const gl = canvas.getContext("webgl2");
  if (!gl) throw new Error("This browser has no WebGL 2.");
  try {
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    const framebuffer = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    const pixels = new Uint8Array(bitmap.width * bitmap.height * 4);
    gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    return pixels;
  } finally {
    const lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
  }
};

// Opens a picture file: { picture } with its name, size and pixels, or { error } saying why it is refused.
Designer.OpenPicture = async function (file) {
  const refuse = (why) => ({ error: file.name + ": " + why });
  if (file.size > Designer.kPictureByteLimit) return refuse("the file is too large for a texture (more than 32 MB).");
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (err) {
    return refuse("the file cannot be read.");
  }
  if (bytes.length === 0) return refuse("the file is empty.");
  const kind = Designer.PictureKind(bytes);
  if (!kind) return refuse("not a picture the engine loads (PNG, BMP or JPEG).");
  if (!kind.complete) return refuse("the picture is damaged (the file ends before the picture does).");
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes]), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
  } catch (err) {
    return refuse("the picture is damaged and cannot be read.");
  }
  try {
    const limit = Designer.kPictureSideLimit;
    if (bitmap.width > limit || bitmap.height > limit) {
      return refuse("the picture is " + bitmap.width + " x " + bitmap.height + " pixels; a texture takes at most " + limit + " on a side.");
    }
    // The texture's first row is the picture's top row, and reading it back starts there too.
    const pixels = Designer.ReadPictureBitmap(bitmap);
    const w = bitmap.width, h = bitmap.height;
    return { picture: { name: Designer.CleanFileName(file.name), width: w, height: h, hasAlpha: kind.alpha, pixels: pixels } };
  } finally {
    bitmap.close();
  }
};

// The texture the engine makes of a picture with the given transparency: { side: [w, h], pixels } in RGBA.
Designer.PictureTexture = function (picture, transparency) {
  const tw = Designer.EngineTextureSide(picture.width), th = Designer.EngineTextureSide(picture.height);
  const out = new Uint8Array(tw * th * 4);
  for (let y = 0; y < th; y++) {
    const sy = Math.floor((y * picture.height) / th);
    for (let x = 0; x < tw; x++) {
      const sx = Math.floor((x * picture.width) / tw);
      const from = 4 * (sy * picture.width + sx), to = 4 * (y * tw + x);
      const r = picture.pixels[from], g = picture.pixels[from + 1], b = picture.pixels[from + 2];
      let a;
      if (transparency === "black") {
        a = r === 0 && g === 0 && b === 0 ? 0 : 255;
      } else {
        a = picture.hasAlpha ? picture.pixels[from + 3] : Math.floor((r + g + b) / 3);
      }
      out[to] = r;
      out[to + 1] = g;
      out[to + 2] = b;
      out[to + 3] = a;
    }
  }
  return { side: [tw, th], pixels: out };
};

// A PNG file of RGBA pixels (8 bits a channel, not premultiplied), its picture data in stored (uncompressed)
// deflate blocks. Written here rather than by a canvas: a canvas keeps premultiplied colour and would save the
// transparent texels black, which the engine's filtering would blend into the edges.
Designer.EncodePng = function (width, height, pixels) {
  const crcTable = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }
  const bytes = [];
  const u32 = (v) => bytes.push((v >>> 24) & 255, (v >>> 16) & 255, (v >>> 8) & 255, v & 255);
  function chunk(type, data) {
    u32(data.length);
    const start = bytes.length;
    for (const ch of type) bytes.push(ch.charCodeAt(0));
    for (const b of data) bytes.push(b);
    let crc = 0xffffffff;
    for (let i = start; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 255] ^ (crc >>> 8);
    u32((crc ^ 0xffffffff) >>> 0);
  }
  bytes.push(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a);
  const header = [];
  for (const v of [width, height]) header.push((v >>> 24) & 255, (v >>> 16) & 255, (v >>> 8) & 255, v & 255);
  header.push(8, 6, 0, 0, 0); // 8 bits, RGBA, deflate, no filter method choice, not interlaced
  chunk("IHDR", header);
  // Each row: filter byte 0, then the row's bytes.
  const raw = new Uint8Array(height * (1 + 4 * width));
  for (let y = 0; y < height; y++) raw.set(pixels.subarray(4 * width * y, 4 * width * (y + 1)), y * (1 + 4 * width) + 1);
  const stream = [0x78, 0x01];
  let at = 0;
  do {
    const block = raw.subarray(at, at + 65535);
    at += block.length;
    const last = at >= raw.length ? 1 : 0;
    stream.push(last, block.length & 255, block.length >>> 8, ~block.length & 255, (~block.length >>> 8) & 255);
    for (const v of block) stream.push(v);
  } while (at < raw.length);
  let a = 1, b = 0;
  for (const v of raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  stream.push((b >>> 8) & 255, b & 255, (a >>> 8) & 255, a & 255);
  chunk("IDAT", stream);
  chunk("IEND", []);
  return new Uint8Array(bytes);
};

// A built-in texture as a PNG file the engine loads with the alpha flag (white with alpha).
Designer.BuiltInTexturePng = function (name) {
  const n = Designer.kTextureSize;
  return new Blob([Designer.EncodePng(n, n, Designer.TexturePixels(name))], { type: "image/png" });
};
