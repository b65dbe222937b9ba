// An effect: up to eight layers, each a random range (low..high) for each of the 35 values a particle starts
// with, in the library's call order, and the emitter, bank and look around them. Ranges and units follow the
// engine programmer's guide; a value outside its range is clamped to it.
"use strict";

var Designer = window.Designer || {};
window.Designer = Designer;

Designer.kEffectFormat = "frostvale-particle-effect";
// Version 1 held one layer; version 2 holds a list of layers.
Designer.kEffectVersion = 2;

// Groups in the order the guide gives them.
Designer.kGroups = [
  { id: "start", title: "Start position" },
  { id: "heading", title: "Heading" },
  { id: "speed", title: "Own speed and its multipliers" },
  { id: "turning", title: "Turning" },
  { id: "world", title: "World velocity and acceleration" },
  { id: "colour", title: "Colour and its change" },
  { id: "roll", title: "Roll" },
  { id: "alpha", title: "Alpha and fade" },
  { id: "size", title: "Size and growth" },
  { id: "life", title: "Life" },
];

// The 35 values in call order: the index is the word of the emission record the library reads.
Designer.kValues = (function () {
  const list = [];
  function add(key, label, group, unit, min, max, step, def) {
    list.push({ key: key, label: label, group: group, unit: unit, min: min, max: max, step: step, def: def });
  }
  for (const a of ["X", "Y", "Z"]) add("start" + a, "Start " + a, "start", "world units", -100, 100, 0.01, 0);
  add("pitch", "Pitch", "heading", "degrees", -360, 360, 1, 0);
  add("yaw", "Yaw", "heading", "degrees", -360, 360, 1, 0);
  for (const a of ["X", "Y", "Z"]) add("speed" + a, "Speed " + a, "speed", "units per update", -10, 10, 0.001, 0);
  for (const a of ["X", "Y", "Z"]) add("speedMultiplier" + a, "Speed multiplier " + a, "speed", "× per update", 0, 2, 0.001, 1);
  add("pitchRate", "Pitch rate", "turning", "radians per update", -3.1416, 3.1416, 0.001, 0);
  add("yawRate", "Yaw rate", "turning", "radians per update", -3.1416, 3.1416, 0.001, 0);
  add("pitchRateChange", "Pitch rate change", "turning", "radians per update²", -0.1, 0.1, 0.0001, 0);
  add("yawRateChange", "Yaw rate change", "turning", "radians per update²", -0.1, 0.1, 0.0001, 0);
  for (const a of ["X", "Y", "Z"]) add("velocity" + a, "Velocity " + a, "world", "units per update", -10, 10, 0.001, 0);
  for (const a of ["X", "Y", "Z"]) add("acceleration" + a, "Acceleration " + a, "world", "units per update²", -1, 1, 0.0001, 0);
  add("red", "Red", "colour", "0 to 255", 0, 255, 1, 255);
  add("green", "Green", "colour", "0 to 255", 0, 255, 1, 255);
  add("blue", "Blue", "colour", "0 to 255", 0, 255, 1, 255);
  add("redChange", "Red change", "colour", "per update", -255, 255, 0.1, 0);
  add("greenChange", "Green change", "colour", "per update", -255, 255, 0.1, 0);
  add("blueChange", "Blue change", "colour", "per update", -255, 255, 0.1, 0);
  add("roll", "Roll", "roll", "degrees (0: upright square)", -360, 360, 1, 0);
  add("rollChange", "Roll change", "roll", "degrees per update", -360, 360, 0.1, 0);
  add("alpha", "Alpha", "alpha", "0 to 255", 0, 255, 1, 255);
  add("alphaChange", "Alpha change", "alpha", "per update", -255, 255, 0.1, 0);
  add("size", "Size", "size", "world units (side 0.99 × size)", 0, 100, 0.001, 0.5);
  add("sizeMultiplier", "Size multiplier", "size", "× per update", 0, 4, 0.0001, 1);
  add("growthMode", "Growth mode", "size", "0 plain, 1 tapered", 0, 1, 1, 0);
  add("life", "Life", "life", "updates", 0, 100000, 1, 60);
  return list;
})();
Designer.kGrowthModeIndex = 33;
console.assert(Designer.kValues.length === 35 && Designer.kValues[33].key === "growthMode");

// Emitter, bank and look: [min, max, step] of the numeric settings and the choices of the others.
Designer.kSettings = {
  emitMode: ["stream", "burst"],
  rate: [0, 5000, 0.1],
  burstCount: [1, 200000, 1],
  burstEvery: [1, 100000, 1],
  shape: ["point", "box", "disc", "sphere"],
  extentX: [0, 100, 0.01],
  extentY: [0, 100, 0.01],
  extentZ: [0, 100, 0.01],
  prewarm: [0, 5000, 1],
  delay: [0, 100000, 1],
  stopAfter: [0, 100000, 1],
  repeat: [0, 100000, 1],
  quads: [1, 200000, 1],
  texture: ["dot", "spark", "flake", "smoke", "streak"],
  blend: ["add", "alpha"],
};

Designer.Clamp = function (value, min, max) {
  return Math.min(max, Math.max(min, value));
};

// A value as it may be stored: in range, and a whole number where the step is whole.
Designer.FitValue = function (spec, value) {
  let v = Designer.Clamp(value, spec.min, spec.max);
  if (spec.step >= 1) v = Math.round(v);
  return v;
};

// The most layers an effect holds (the module keeps one bank for each).
Designer.kLayerLimit = 8;
Designer.kLayerNameLength = 40;

// A picture the user opens as a layer's texture: the engine loads it by its file name, beside the program.
Designer.kPictureKinds = ["png", "bmp", "jpg", "jpeg"];
// What is transparent in it: its alpha channel (the engine's alpha texture flag) or its black pixels (the
// masked flag).
Designer.kTransparency = ["alpha", "black"];

Designer.DefaultLayer = function () {
  const values = {};
  for (const spec of Designer.kValues) values[spec.key] = [spec.def, spec.def];
  return {
    name: "Layer",
    hidden: false,
    values: values,
    // delay: updates before the layer starts emitting; stopAfter: updates it emits for from then (0: for ever).
    emitter: { mode: "stream", rate: 2, burstCount: 50, burstEvery: 60, shape: "point", extent: [1, 1, 1], prewarm: 0, delay: 0, stopAfter: 0 },
    bank: { quads: 200 },
    // texture: a built-in name, or "file": the picture `file` with `transparency`.
    look: { texture: "dot", blend: "add", file: "", transparency: "alpha" },
  };
};

Designer.DefaultEffect = function () {
  const layer = Designer.DefaultLayer();
  // repeat: every layer's clock starts again after this many updates (0: never), so a burst effect replays.
  return { format: Designer.kEffectFormat, version: Designer.kEffectVersion, name: "Untitled", repeat: 0, layers: [layer] };
};

// A picture's file name as the exported program may quote it: no quotes, no line breaks; empty when nothing
// is left.
Designer.CleanFileName = function (name) {
  return String(name).replace(/["\u0000-\u001f]/g, "").trim().slice(0, 120);
};

// Reads one layer from parsed JSON into a default layer: null, or a message saying what is wrong.
Designer.ReadLayer = function (json, layer) {
  if (json === null || typeof json !== "object" || Array.isArray(json)) return "a layer is not an object.";
  if (json.values === null || typeof json.values !== "object" || Array.isArray(json.values)) return 'a layer has no "values" object.';
  if (typeof json.name === "string") layer.name = json.name.slice(0, Designer.kLayerNameLength);
  if ("hidden" in json) layer.hidden = json.hidden === true;
  for (const spec of Designer.kValues) {
    if (!(spec.key in json.values)) continue;
    let range = json.values[spec.key];
    if (typeof range === "number") range = [range, range];
    if (!Array.isArray(range) || range.length !== 2 || !range.every(Number.isFinite)) {
      return 'the value "' + spec.key + '" is not a number or a [low, high] pair of numbers.';
    }
    layer.values[spec.key] = [Designer.FitValue(spec, range[0]), Designer.FitValue(spec, range[1])];
  }
  const S = Designer.kSettings;
  function number(source, key, limits, target) {
    if (source && key in source) {
      const v = source[key];
      if (!Number.isFinite(v)) return '"' + key + '" is not a number.';
      let fitted = Designer.Clamp(v, limits[0], limits[1]);
      if (limits[2] >= 1) fitted = Math.round(fitted);
      target[key] = fitted;
    }
    return null;
  }
  function choice(source, key, choices, target) {
    if (source && key in source) {
      if (!choices.includes(source[key])) return '"' + key + '" must be one of ' + choices.join(", ") + ".";
      target[key] = source[key];
    }
    return null;
  }
  const e = json.emitter || {}, b = json.bank || {}, l = json.look || {};
  const problems = [
    choice(e, "mode", S.emitMode, layer.emitter), number(e, "rate", S.rate, layer.emitter),
    number(e, "burstCount", S.burstCount, layer.emitter), number(e, "burstEvery", S.burstEvery, layer.emitter),
    choice(e, "shape", S.shape, layer.emitter), number(e, "prewarm", S.prewarm, layer.emitter),
    number(e, "delay", S.delay, layer.emitter), number(e, "stopAfter", S.stopAfter, layer.emitter),
    number(b, "quads", S.quads, layer.bank), choice(l, "texture", S.texture.concat(["file"]), layer.look),
    choice(l, "blend", S.blend, layer.look), choice(l, "transparency", Designer.kTransparency, layer.look),
  ];
  if ("extent" in e) {
    if (!Array.isArray(e.extent) || e.extent.length !== 3 || !e.extent.every(Number.isFinite)) {
      problems.push('"extent" is not three numbers.');
    } else {
      layer.emitter.extent = e.extent.map((v) => Designer.Clamp(v, S.extentX[0], S.extentX[1]));
    }
  }
  if ("file" in l) {
    if (typeof l.file !== "string") problems.push('"file" is not a file name.');
    else layer.look.file = Designer.CleanFileName(l.file);
  }
  if (layer.look.texture === "file" && !layer.look.file) problems.push("a layer's texture is a picture without a file name.");
  return problems.find((p) => p !== null) || null;
};

// Reads an effect from parsed JSON: { effect } with every value fitted to its range and missing ones at
// their defaults, or { error } with a message for the user when it is not an effect at all. Files of the
// first version hold one layer's fields at the top.
Designer.ReadEffect = function (json) {
  function fail(message) {
    return { error: message };
  }
  if (json === null || typeof json !== "object" || Array.isArray(json)) return fail("The file is not an effect: it holds no object.");
  if (json.format !== Designer.kEffectFormat) return fail('The file is not an effect: its "format" is not "' + Designer.kEffectFormat + '".');
  const version = "version" in json ? json.version : 1;
  if (!Number.isInteger(version) || version < 1) return fail('The effect\'s "version" is not a version number.');
  if (version > Designer.kEffectVersion) {
    return fail("The effect is of version " + version + ", made by a newer designer; this one reads versions up to " + Designer.kEffectVersion + ".");
  }
  const effect = Designer.DefaultEffect();
  if (typeof json.name === "string") effect.name = json.name.slice(0, 80);
  if ("repeat" in json) {
    if (!Number.isFinite(json.repeat)) return fail('The effect is refused: "repeat" is not a number.');
    effect.repeat = Math.round(Designer.Clamp(json.repeat, Designer.kSettings.repeat[0], Designer.kSettings.repeat[1]));
  }
  let sources;
  if (version === 1) {
    if (json.values === null || typeof json.values !== "object" || Array.isArray(json.values)) return fail('The effect has no "values" object.');
    sources = [Object.assign({}, json, { name: effect.name })];
  } else {
    if (!Array.isArray(json.layers) || json.layers.length < 1) return fail('The effect has no "layers" list.');
    if (json.layers.length > Designer.kLayerLimit) return fail("The effect has " + json.layers.length + " layers; an effect holds at most " + Designer.kLayerLimit + ".");
    sources = json.layers;
  }
  effect.layers = [];
  for (let i = 0; i < sources.length; i++) {
    const layer = Designer.DefaultLayer();
    layer.name = "Layer " + (i + 1);
    const problem = Designer.ReadLayer(sources[i], layer);
    if (problem) return fail("The effect is refused: " + (sources.length > 1 ? "layer " + (i + 1) + ": " : "") + problem);
    effect.layers.push(layer);
  }
  return { effect: effect };
};

Designer.CopyEffect = function (effect) {
  return JSON.parse(JSON.stringify(effect));
};

// The page's address holds the effect as base64url JSON after "#effect=".
Designer.EffectToHash = function (effect) {
  const bytes = new TextEncoder().encode(JSON.stringify(effect));
  let text = "";
  for (const b of bytes) text += String.fromCharCode(b);
  return "#effect=" + btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
};

Designer.EffectFromHash = function (hash) {
  const m = /^#effect=([A-Za-z0-9_-]+)$/.exec(hash || "");
  if (!m) return null;
  try {
    const text = atob(m[1].replace(/-/g, "+").replace(/_/g, "/"));
    const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
    return Designer.ReadEffect(JSON.parse(new TextDecoder().decode(bytes)));
  } catch (err) {
    return { error: "The link does not hold an effect." };
  }
};
