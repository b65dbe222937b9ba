// The page: the effect, its layers, the simulation and the view joined; presets, saving and loading, the
// page's address, pictures the user opens, the export; and a small interface for the tests and the benchmark
// (window.designerTest).
"use strict";

(async function () {
  const $ = (id) => document.getElementById(id);
  const status = $("status");
  const problem = $("problem");
  const notice = $("picture-notice");
  const announce = (text) => { status.textContent = text; };
  const refuse = (text) => { problem.textContent = text; problem.hidden = false; };

  const wasm = Uint8Array.from(atob(Designer.kSparkbankWasm), (c) => c.charCodeAt(0));
  const sim = await Designer.Simulation.Create(wasm);
  const view = new Designer.View($("view"));
  let effect = null;
  let selected = null; // the layer whose values the form shows
  let solo = null; // the one layer drawn, or null for every layer not hidden
  let paused = false;
  let exportTimer = 0;
  // Pictures opened in this page, by file name: an effect names its pictures, the link never carries them.
  const pictures = new Map();
  let pictureSerial = 0;

  // The engine code and the page's address follow the effect a moment after the last change (typing into a
  // field changes it at every key).
  function ShowExport() {
    clearTimeout(exportTimer);
    exportTimer = setTimeout(() => {
      $("engine-code").textContent = Designer.EngineCode(effect, view);
      history.replaceState(null, "", Designer.EffectToHash(effect));
    }, 100);
  }

  function BuiltInTexture(name) {
    const n = Designer.kTextureSize;
    // Without mipmaps, as the exported program creates them: a far particle shows its texture's sharp texels.
    return view.Texture("built-in " + name, () => ({ side: [n, n], pixels: Designer.TexturePixels(name), mipmaps: false }));
  }

  // What the view draws a layer with: its built-in texture, or its picture as the engine loads it (the soft
  // dot while the page has not got the picture).
  function LayerTexture(layer) {
    const look = layer.look;
    if (look.texture !== "file") return BuiltInTexture(look.texture);
    const picture = pictures.get(look.file);
    if (!picture) return BuiltInTexture("dot");
    return view.Texture("picture " + picture.serial + " " + look.transparency,
      () => Object.assign(Designer.PictureTexture(picture, look.transparency), { mipmaps: false }));
  }

  // Says which layers name a picture this page has not opened (a link or a file from elsewhere).
  function ShowMissingPictures() {
    const missing = effect.layers.filter((l) => l.look.texture === "file" && !pictures.has(l.look.file));
    notice.hidden = missing.length === 0;
    notice.textContent = missing.map((l) => 'Layer "' + l.name + '" uses the picture ' + l.look.file +
      ', which this page has not opened: select the layer and open the file with "Open picture…". Until then it is drawn with the soft dot.').join(" ");
  }

  function ShowAll() {
    if (!effect.layers.includes(selected)) selected = effect.layers[0];
    if (!effect.layers.includes(solo)) solo = null;
    panel.Show(effect, selected, solo);
    controls.Show(selected);
    $("effect-name").value = effect.name;
    $("effect-repeat").value = effect.repeat;
    ShowMissingPictures();
    ShowExport();
  }

  // Runs the effect as it now is: afresh (restart), or going on with the particles it has.
  function Apply(restart) {
    const ok = restart ? sim.Restart(effect) : sim.SetEffect(effect);
    if (restart) sim.Prewarm();
    if (!ok) refuse('The page could not have memory for the ' + sim.failed.bank.quads + ' quads of layer "' + sim.failed.name + '".');
    ShowAll();
  }

  // Loading an effect: the current one stays unless the new one is an effect.
  function Load(result, source) {
    if (result.error) {
      refuse(source + ": " + result.error + " The current effect is kept.");
      return false;
    }
    problem.hidden = true;
    if (source !== "the preset") presetList.selectedIndex = -1; // not one of the presets (as far as we know)
    effect = result.effect;
    selected = effect.layers[0];
    solo = null;
    Apply(true);
    announce("Loaded " + effect.name + " (" + effect.layers.length + (effect.layers.length === 1 ? " layer" : " layers") + ") from " + source + ".");
    return true;
  }

  const controls = new Designer.Controls($("controls"), announce, (layer) => {
    if (layer.look.texture === "file" && !layer.look.file) {
      // A picture texture needs a picture: ask for one, and keep drawing the built-in texture until it comes.
      layer.look.texture = "dot";
      controls.Show(layer);
      announce("Open a picture for this layer with \"Open picture…\".");
      $("look-picture").click();
      return;
    }
    controls.Show(layer);
    Apply(false);
  });
  controls.onRename = (oldName, newName) => {
    if (pictures.has(oldName) && !pictures.has(newName)) pictures.set(newName, pictures.get(oldName));
  };

  const panel = new Designer.LayerPanel((action) => {
    if (action === "solo") {
      solo = solo === selected ? null : selected;
      ShowAll();
      return;
    }
    const result = Designer.LayerAction(effect, effect.layers.indexOf(selected), action);
    if (result.error) {
      announce(result.error);
      return;
    }
    selected = effect.layers[result.index];
    Apply(false);
  }, (index) => {
    selected = effect.layers[index] || effect.layers[0];
    ShowAll();
  }, (name) => {
    selected.name = name || "Layer";
    ShowAll();
  });

  const presetList = $("preset");
  Designer.kPresets.forEach((p, i) => {
    const option = document.createElement("option");
    option.value = i;
    option.textContent = p.name;
    presetList.appendChild(option);
  });
  presetList.addEventListener("change", () => {
    Load({ effect: Designer.CopyEffect(Designer.kPresets[Number(presetList.value)]) }, "the preset");
  });
  $("effect-name").addEventListener("change", () => {
    effect.name = $("effect-name").value.slice(0, 80) || "Untitled";
    ShowAll();
  });
  $("effect-repeat").addEventListener("change", () => {
    const typed = $("effect-repeat").valueAsNumber;
    const limits = Designer.kSettings.repeat;
    effect.repeat = Number.isFinite(typed) ? Math.round(Designer.Clamp(typed, limits[0], limits[1])) : effect.repeat;
    ShowAll();
  });

  function Download(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  $("save").addEventListener("click", () => {
    const name = (effect.name.replace(/[^A-Za-z0-9_-]+/g, "-").replace(/^-|-$/g, "") || "effect") + ".json";
    Download(new Blob([JSON.stringify(effect, null, 2) + "\n"], { type: "application/json" }), name);
    announce("Saved " + name + ".");
  });
  $("load").addEventListener("change", () => {
    const file = $("load").files[0];
    if (!file) return;
    file.text().then((text) => {
      let json;
      try {
        json = JSON.parse(text);
      } catch (err) {
        Load({ error: "The file is not JSON." }, file.name);
        return;
      }
      Load(Designer.ReadEffect(json), file.name);
    }).finally(() => { $("load").value = ""; });
  });

  // A picture for the selected layer: refused with a message (the layer keeps its texture), or taken with the
  // engine's usual choice of what is transparent: its alpha channel when it has one, else its black.
  async function OpenPicture(file, layer) {
    const result = await Designer.OpenPicture(file);
    if (result.error) {
      refuse(result.error + ' Layer "' + layer.name + '" keeps its texture.');
      return false;
    }
    problem.hidden = true;
    const picture = Object.assign(result.picture, { serial: ++pictureSerial });
    pictures.set(picture.name, picture);
    layer.look.texture = "file";
    layer.look.file = picture.name;
    layer.look.transparency = picture.hasAlpha ? "alpha" : "black";
    ShowAll();
    const side = [Designer.EngineTextureSide(picture.width), Designer.EngineTextureSide(picture.height)];
    announce("Opened " + picture.name + " (" + picture.width + " x " + picture.height + ", drawn at " + side.join(" x ") +
      " as the engine loads it); transparent: " + (picture.hasAlpha ? "its alpha." : "its black."));
    return true;
  }
  $("look-picture").addEventListener("change", () => {
    const file = $("look-picture").files[0];
    if (!file) return;
    OpenPicture(file, selected).finally(() => { $("look-picture").value = ""; });
  });
  $("save-texture").addEventListener("click", () => {
    const name = selected.look.texture;
    Download(Designer.BuiltInTexturePng(name), name + ".png");
    announce("Saved " + name + ".png: load it with LoadTexture(\"" + name + ".png\", 1 + 2).");
  });

  async function Copy(text, what) {
    try {
      await navigator.clipboard.writeText(text);
      announce(what + " copied.");
    } catch (err) {
      // Pages opened from the file system may not have the clipboard: select the text for Ctrl+C.
      const range = document.createRange();
      range.selectNodeContents($("engine-code"));
      if (what === "Engine code") {
        getSelection().removeAllRanges();
        getSelection().addRange(range);
      }
      announce(what + ": the browser gave no clipboard; press Ctrl+C to copy the selection.");
    }
  }
  $("copy-code").addEventListener("click", () => Copy($("engine-code").textContent, "Engine code"));
  $("copy-link").addEventListener("click", () => Copy(location.href, "Link"));
  $("restart").addEventListener("click", () => Apply(true));
  $("pause").addEventListener("click", () => {
    paused = !paused;
    $("pause").textContent = paused ? "Play" : "Pause";
    $("pause").setAttribute("aria-pressed", String(paused));
  });
  window.addEventListener("hashchange", () => {
    const loaded = Designer.EffectFromHash(location.hash);
    if (loaded) Load(loaded, "the link");
  });

  view.OnCameraChange = () => {
    const eye = view.Eye();
    sim.SetViewer(eye[0], eye[1], eye[2]);
    if (effect) ShowExport();
  };
  view.OnCameraChange();

  // The effect to start with: the page's address when it holds one, else the fountain of sparks.
  const fromHash = Designer.EffectFromHash(location.hash);
  if (fromHash && !fromHash.error) {
    Load(fromHash, "the link");
  } else {
    if (fromHash) refuse("The link: " + fromHash.error + " The first preset is shown.");
    presetList.value = "1";
    effect = Designer.CopyEffect(Designer.kPresets[1]);
    selected = effect.layers[0];
    Apply(true);
  }

  // The layers the view draws, in order: the solo'd one alone, else every one not hidden.
  function DrawnLayers() {
    return sim.runs.filter((run) => (solo ? run.layer === solo : !run.layer.hidden)).map((run) => ({
      vertexBytes: sim.VertexBytes(run), blend: run.layer.look.blend, texture: LayerTexture(run.layer),
    }));
  }

  // One update a frame, at the display's refresh, as an engine program updates once a frame.
  let updateMs = 0, frames = 0, lastReport = performance.now();
  function Frame() {
    if (!paused) updateMs += sim.Step();
    view.Draw(DrawnLayers());
    frames++;
    const now = performance.now();
    if (now - lastReport >= 500) {
      $("live").textContent = sim.live;
      $("update-time").textContent = (updateMs / frames).toFixed(3);
      $("fps").textContent = Math.round((1000 * frames) / (now - lastReport));
      updateMs = 0;
      frames = 0;
      lastReport = now;
    }
    requestAnimationFrame(Frame);
  }
  requestAnimationFrame(Frame);

  const RunWords = (run) => Array.from(new Uint32Array(sim.VertexBytes(run).slice().buffer));

  // For the tests and the benchmark.
  window.designerTest = {
    Pause() { paused = true; },
    Effect() { return Designer.CopyEffect(effect); },
    Live() { return sim.live; },
    LayerLive() { return sim.runs.map((run) => run.live); },
    Step(n) { for (let i = 0; i < n; i++) sim.Step(); return sim.live; },
    // The vertex memory of layer i (the first when not given).
    VertexWords(i) { return RunWords(sim.runs[i || 0]); },
    EngineCode(options) { return Designer.EngineCode(effect, view, options); },
    Presets() { return Designer.kPresets.map((p) => p.name); },
    SelectPreset(i) {
      presetList.value = String(i);
      presetList.dispatchEvent(new Event("change"));
    },
    Selected() { return effect.layers.indexOf(selected); },
    Solo() { return effect.layers.indexOf(solo); },
    // The texture the view draws layer i with, as words 0xAARRGGBB (the engine's ReadPixel order).
    TextureWords(i) {
      const layer = effect.layers[i], look = layer.look;
      const picture = look.texture === "file" ? pictures.get(look.file) : null;
      const n = Designer.kTextureSize;
      const made = picture ? Designer.PictureTexture(picture, look.transparency)
        : { side: [n, n], pixels: Designer.TexturePixels(look.texture === "file" ? "dot" : look.texture) };
      const p = made.pixels, words = [];
      for (let at = 0; at < p.length; at += 4) words.push(((p[at + 3] << 24) | (p[at] << 16) | (p[at + 1] << 8) | p[at + 2]) >>> 0);
      return { side: made.side, words: words };
    },
    // A built-in texture's PNG file, as base64.
    async BuiltInPng(name) {
      const bytes = new Uint8Array(await Designer.BuiltInTexturePng(name).arrayBuffer());
      let text = "";
      for (const b of bytes) text += String.fromCharCode(b);
      return btoa(text);
    },
    // The particles drawn at width x height without the ground grid (layer `only` alone when given), as a PNG
    // data address: what the engine's camera shows.
    Snapshot(width, height, only) {
      view.fixedSize = [width, height];
      view.showGrid = false;
      const keep = solo;
      if (Number.isInteger(only) && only >= 0) solo = effect.layers[only];
      view.Draw(DrawnLayers());
      const url = view.canvas.toDataURL("image/png");
      solo = keep;
      view.fixedSize = null;
      view.showGrid = true;
      return url;
    },
    // The library's calls of `updates` updates of an effect with a fixed seed, and each layer's vertex memory
    // after them.
    RunFixed(effectJson, seed, updates, viewer) {
      paused = true;
      const fixed = Designer.ReadEffect(effectJson).effect;
      sim.recording = true;
      sim.SetViewer(viewer[0], viewer[1], viewer[2]);
      sim.Restart(fixed, seed);
      sim.Prewarm();
      for (let i = 0; i < updates; i++) sim.Step();
      sim.recording = false;
      const layers = sim.runs.map((run) => ({ calls: run.log, live: run.live, words: RunWords(run) }));
      for (const run of sim.runs) run.log = null;
      return { layers: layers, live: sim.live };
    },
    // Nanoseconds per particle of the library's update over `count` immortal particles spread through a
    // cloud that the viewer sees from outside, as the native benchmark's scene.
    Bench(count, updates) {
      paused = true;
      const scene = Designer.DefaultEffect();
      const layer = scene.layers[0];
      layer.bank.quads = count;
      Object.assign(layer.values, {
        startX: [-20, 20], startY: [0, 10], startZ: [-20, 20], yaw: [0, 360], speedX: [0.001, 0.01],
        yawRate: [0.01, 0.05], velocityY: [-0.001, 0.001], rollChange: [-2, 2], alpha: [200, 255],
        size: [0.2, 0.5], life: [1e5, 1e5],
      });
      layer.emitter.mode = "burst";
      layer.emitter.burstCount = count;
      layer.emitter.burstEvery = 100000;
      sim.SetViewer(0, 5, -60);
      sim.Restart(scene, 7);
      sim.Step();
      for (let i = 0; i < 10; i++) sim.Step(); // warm-up
      // The best of three rounds, as the native benchmark takes.
      let ms = Infinity;
      for (let round = 0; round < 3; round++) {
        const started = performance.now();
        for (let i = 0; i < updates; i++) sim.Step();
        ms = Math.min(ms, (performance.now() - started) / updates);
      }
      return { live: sim.live, nsPerParticle: (ms * 1e6) / sim.live, msPerUpdate: ms };
    },
  };
  document.body.dataset.ready = "true";
})().catch((err) => {
  const problem = document.getElementById("problem");
  problem.textContent = "The designer could not start: " + err.message;
  problem.hidden = false;
  throw err;
});
