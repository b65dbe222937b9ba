// The running effect: the particle library's core (the WebAssembly module built from its own sources) over
// the page's bank, and the emitter that draws each particle's 35 values from the effect's ranges. The
// library adds no randomness; the emitter does, as an engine program does with Rnd.
"use strict";

// A small seeded generator (mulberry32): uniform numbers in [0, 1).
Designer.Random = function (seed) {
  let state = seed >>> 0;
  return function () {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
};

// One layer as it runs: its bank's slot in the module, its own generator, clock and stream carry.
Designer.LayerRun = class {
  constructor(layer, slot, seed) {
    this.layer = layer;
    this.slot = slot;
    this.random = Designer.Random(seed);
    this.carry = 0; // fraction of a particle owed by a stream
    this.clock = 0; // updates since the layer started (wrapped by the effect's repeat)
    this.live = 0;
    this.quads = layer.bank.quads; // what the bank was made with
    this.prewarm = layer.emitter.prewarm;
    this.log = null; // when recording: the calls made into the layer's library, for replaying them natively
  }
};

Designer.Simulation = class {
  // The module's bytes in; a simulation once the module is compiled (compiling is asynchronous: a browser
  // compiles nothing this size synchronously on the page's thread).
  static async Create(wasmBytes) {
    const { instance } = await WebAssembly.instantiate(wasmBytes, {});
    instance.exports._initialize();
    return new Designer.Simulation(instance.exports);
  }

  constructor(exports) {
    this.lib = exports;
    this.layerLimit = exports.DesignerLayerLimit();
    this.effect = null;
    this.runs = []; // in the effect's layer order
    this.recording = false;
    this.viewer = [0, 0, 0];
    this.failed = null; // the layer whose bank could not have its memory, until the next change
  }

  get live() {
    return this.runs.reduce((sum, run) => sum + run.live, 0);
  }

  RunOf(layer) {
    return this.runs.find((run) => run.layer === layer);
  }

  FreeSlot() {
    for (let slot = 0; slot < this.layerLimit; slot++) {
      if (!this.runs.some((run) => run.slot === slot)) return slot;
    }
    return -1;
  }

  // A fresh bank for the layer in a free slot; null when the module cannot have its memory.
  StartLayer(layer, seed) {
    const slot = this.FreeSlot();
    const run = new Designer.LayerRun(layer, slot, seed === undefined ? (Math.random() * 4294967296) >>> 0 : seed);
    if (this.recording) run.log = [];
    if (run.log) run.log.push(["reset", layer.bank.quads]);
    const ok = this.lib.DesignerReset(slot, layer.bank.quads) === 1;
    const v = this.viewer;
    if (run.log) run.log.push(["viewer"].concat(v));
    this.lib.DesignerSetViewer(slot, v[0], v[1], v[2]);
    if (!ok) {
      this.failed = layer;
      this.lib.DesignerReset(slot, 0);
    }
    return run;
  }

  StopRun(run) {
    this.lib.DesignerReset(run.slot, 0);
  }

  // Every layer made afresh (any earlier particles are gone); layer i's generator starts from seed + i. False
  // when a layer's bank could not have its memory.
  Restart(effect, seed) {
    for (const run of this.runs) this.StopRun(run);
    this.runs = [];
    this.effect = effect;
    this.failed = null;
    effect.layers.forEach((layer, i) => {
      this.runs.push(this.StartLayer(layer, seed === undefined ? undefined : (seed + i) >>> 0));
    });
    return this.failed === null;
  }

  // A changed effect goes on with the particles it has: a removed layer's bank is freed, a new layer or one
  // with another quad count or prewarm starts afresh (and prewarms), the others keep running; the layers'
  // order is the effect's. False when a layer's bank could not have its memory.
  SetEffect(effect) {
    if (!this.effect) return this.Restart(effect) && (this.Prewarm(), true);
    this.effect = effect;
    this.failed = null;
    for (const run of this.runs) {
      if (!effect.layers.includes(run.layer)) this.StopRun(run);
    }
    this.runs = this.runs.filter((run) => effect.layers.includes(run.layer));
    const started = [];
    this.runs = effect.layers.map((layer) => {
      let run = this.RunOf(layer);
      if (run && (run.quads !== layer.bank.quads || run.prewarm !== layer.emitter.prewarm)) {
        this.StopRun(run);
        this.runs = this.runs.filter((r) => r !== run);
        run = null;
      }
      if (!run) {
        run = this.StartLayer(layer);
        this.runs.push(run); // holds its slot while the others are placed
        started.push(run);
      }
      return run;
    });
    for (const run of started) this.PrewarmRun(run);
    return this.failed === null;
  }

  SetViewer(x, y, z) {
    this.viewer = [Math.fround(x), Math.fround(y), Math.fround(z)];
    for (const run of this.runs) {
      if (run.log) run.log.push(["viewer"].concat(this.viewer));
      this.lib.DesignerSetViewer(run.slot, x, y, z);
    }
  }

  // How many particles this update emits for the layer: nothing before its delay or after it stopped.
  Due(run) {
    const e = run.layer.emitter;
    const clock = run.clock;
    const repeat = this.effect.repeat;
    run.clock = repeat > 0 ? (clock + 1) % repeat : clock + 1;
    if (clock < e.delay || (e.stopAfter > 0 && clock >= e.delay + e.stopAfter)) return 0;
    if (e.mode === "burst") return (clock - e.delay) % e.burstEvery === 0 ? e.burstCount : 0;
    run.carry += e.rate;
    const n = Math.floor(run.carry);
    run.carry -= n;
    return n;
  }

  // The offset of a new particle from the start position, within the emitter's shape.
  ShapeOffset(run) {
    const e = run.layer.emitter, r = run.random;
    const [ex, ey, ez] = e.extent;
    switch (e.shape) {
      case "box":
        return [(2 * r() - 1) * ex, (2 * r() - 1) * ey, (2 * r() - 1) * ez];
      case "disc": {
        const radius = ex * Math.sqrt(r()), angle = 2 * Math.PI * r();
        return [radius * Math.cos(angle), 0, radius * Math.sin(angle)];
      }
      case "sphere": {
        const radius = ex * Math.cbrt(r()), y = 2 * r() - 1, angle = 2 * Math.PI * r();
        const ring = Math.sqrt(1 - y * y);
        return [radius * ring * Math.cos(angle), radius * y, radius * ring * Math.sin(angle)];
      }
      default:
        return [0, 0, 0];
    }
  }

  // One particle: its 35 values into the module's emission record, then the library's emission call.
  EmitOne(run) {
    const at = this.lib.DesignerEmission();
    const floats = new Float32Array(this.lib.memory.buffer, at, 35);
    const values = run.layer.values;
    Designer.kValues.forEach((spec, i) => {
      const [lo, hi] = values[spec.key];
      floats[i] = lo === hi ? lo : lo + (hi - lo) * run.random();
    });
    const offset = this.ShapeOffset(run);
    for (let axis = 0; axis < 3; axis++) floats[axis] += offset[axis];
    const mode = values.growthMode[0];
    new Int32Array(this.lib.memory.buffer, at, 35)[Designer.kGrowthModeIndex] = mode;
    if (run.log) {
      const words = Array.from(new Uint32Array(this.lib.memory.buffer, at, 35));
      run.log.push(["emit"].concat(words));
    }
    return this.lib.DesignerEmit(run.slot) === 1;
  }

  // One update of one layer as an engine program makes it: the emitter's particles, then the library's
  // update. Returns the update's own time in milliseconds.
  StepRun(run) {
    const n = this.Due(run);
    for (let i = 0; i < n; i++) {
      if (!this.EmitOne(run)) break; // no free quad: the rest would be refused too
    }
    const started = performance.now();
    run.live = this.lib.DesignerUpdate(run.slot);
    const elapsed = performance.now() - started;
    if (run.log) run.log.push(["update"]);
    return elapsed;
  }

  // One update of every layer; the library's time in milliseconds.
  Step() {
    let elapsed = 0;
    for (const run of this.runs) elapsed += this.StepRun(run);
    return elapsed;
  }

  // A layer's prewarm, alone: the other layers' particles do not move meanwhile, as a layer that has not
  // started has none.
  PrewarmRun(run) {
    for (let i = 0; i < run.layer.emitter.prewarm; i++) this.StepRun(run);
  }

  Prewarm() {
    for (const run of this.runs) this.PrewarmRun(run);
  }

  // A layer's vertex array (64 bytes a vertex, as the engine's), valid until the module's memory grows.
  VertexBytes(run) {
    return new Uint8Array(this.lib.memory.buffer, this.lib.DesignerVertices(run.slot), this.lib.DesignerVertexBytes(run.slot));
  }
};
