// The page: the effect, the simulation and the view joined; presets, saving and loading, the page's
// address, the export; and a small interface for the tests and the benchmark (window.designerTest).
"use strict";

(async function () {
  const $ = (id) => document.getElementById(id);
  const status = $("status");
  const problem = $("problem");
  const announce = (text) => { status.textContent = text; };
  const refuse = (text) => { problem.textContent = text; problem.hidden = false; };

  const wasm = Uint8Array.from(atob(Designer.kSparkbankWasm), (c) => c.charCodeAt(0));
  const sim = await Designer.Simulation.Create(wasm);
  const view = new Designer.View($("view"));
  let effect = null;
  let paused = false;
  let exportTimer = 0;

  // The engine code and the page's address follow the effect a moment after the last change (typing into a
  // field changes it at every key).
  function ShowExport() {
    clearTimeout(exportTimer);
    exportTimer = setTimeout(() => {
      $("engine-code").textContent = Designer.EngineCode(effect, view);
      history.replaceState(null, "", Designer.EffectToHash(effect));
    }, 100);
  }

  function Apply(next, restart) {
    effect = next;
    if (restart || !sim.effect || sim.effect.bank.quads !== effect.bank.quads) {
      if (!sim.Restart(effect)) refuse("The page could not have memory for " + effect.bank.quads + " quads.");
      view.SetQuadCount(effect.bank.quads);
      sim.Prewarm();
    } else {
      sim.SetEffect(effect);
    }
    view.SetTexture(effect.look.texture);
    $("effect-name").value = effect.name;
    ShowExport();
  }

  // Loading an effect: the current one stays unless the new one is an effect.
  function Load(result, source) {
    if (result.error) {
      refuse(source + ": " + result.error + " The current effect is kept.");
      return false;
    }
    problem.hidden = true;
    if (source !== "the preset") presetList.selectedIndex = -1; // not one of the presets (as far as we know)
    controls.Show(result.effect);
    Apply(result.effect, true);
    announce("Loaded " + result.effect.name + " from " + source + ".");
    return true;
  }

  const controls = new Designer.Controls($("controls"), announce, (changed, restart) => Apply(changed, restart));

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
    Apply(effect, false);
  });

  $("save").addEventListener("click", () => {
    const blob = new Blob([JSON.stringify(effect, null, 2) + "\n"], { type: "application/json" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = (effect.name.replace(/[^A-Za-z0-9_-]+/g, "-").replace(/^-|-$/g, "") || "effect") + ".json";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    announce("Saved " + link.download + ".");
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
  $("restart").addEventListener("click", () => Apply(effect, true));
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
    ShowExport();
  };
  view.OnCameraChange();

  // The effect to start with: the page's address when it holds one, else the first preset.
  const fromHash = Designer.EffectFromHash(location.hash);
  if (fromHash && !fromHash.error) {
    presetList.selectedIndex = -1;
    controls.Show(fromHash.effect);
    Apply(fromHash.effect, true);
  } else {
    if (fromHash) refuse("The link: " + fromHash.error + " The first preset is shown.");
    presetList.value = "1";
    const first = Designer.CopyEffect(Designer.kPresets[1]);
    controls.Show(first);
    Apply(first, true);
  }

  // One update a frame, at the display's refresh, as an engine program updates once a frame.
  let updateMs = 0, frames = 0, lastReport = performance.now();
  function Frame() {
    if (!paused) updateMs += sim.Step();
    view.SetQuadCount(sim.effect.bank.quads); // the tests may run another bank
    view.Draw(sim.VertexBytes(), effect.look.blend);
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

  // For the tests and the benchmark.
  window.designerTest = {
    Pause() { paused = true; },
    Effect() { return Designer.CopyEffect(effect); },
    Live() { return sim.live; },
    Step(n) { for (let i = 0; i < n; i++) sim.Step(); return sim.live; },
    VertexWords() { return Array.from(new Uint32Array(sim.VertexBytes().slice().buffer)); },
    EngineCode() { return Designer.EngineCode(effect, view); },
    Presets() { return Designer.kPresets.map((p) => p.name); },
    SelectPreset(i) {
      presetList.value = String(i);
      presetList.dispatchEvent(new Event("change"));
    },
    // The library's calls of `updates` updates of an effect with a fixed seed, and the vertex memory after.
    RunFixed(effectJson, seed, updates, viewer) {
      paused = true;
      const fixed = Designer.ReadEffect(effectJson).effect;
      sim.log = [];
      sim.SetViewer(viewer[0], viewer[1], viewer[2]);
      sim.Restart(fixed, seed);
      for (let i = 0; i < updates; i++) sim.Step();
      const calls = sim.log;
      sim.log = null;
      return { calls: calls, live: sim.live, words: this.VertexWords() };
    },
    // Nanoseconds per particle of the library's update over `count` immortal particles spread through a
    // cloud that the viewer sees from outside, as the native benchmark's scene.
    Bench(count, updates) {
      paused = true;
      const scene = Designer.DefaultEffect();
      scene.bank.quads = count;
      Object.assign(scene.values, {
        startX: [-20, 20], startY: [0, 10], startZ: [-20, 20], yaw: [0, 360], speedX: [0.001, 0.01],
        yawRate: [0.01, 0.05], velocityY: [-0.001, 0.001], rollChange: [-2, 2], alpha: [200, 255],
        size: [0.2, 0.5], life: [1e5, 1e5],
      });
      scene.emitter.mode = "burst";
      scene.emitter.burstCount = count;
      scene.emitter.burstEvery = 100000;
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
