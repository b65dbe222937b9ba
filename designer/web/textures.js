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
