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
    this.effect = null;
    this.random = Designer.Random(1);
    this.carry = 0; // fraction of a particle owed by a stream
    this.clock = 0; // updates since the restart
    this.live = 0;
    this.log = null; // when recording: the calls made into the library, for replaying them natively
    this.viewer = [0, 0, 0];
  }

  // The quads of the bank and the memory it needs; false when the module cannot have it.
  Restart(effect, seed) {
    this.effect = effect;
    this.random = Designer.Random(seed === undefined ? (Math.random() * 4294967296) >>> 0 : seed);
    this.carry = 0;
    this.clock = 0;
    this.live = 0;
    if (this.log) this.log.push(["reset", effect.bank.quads]);
    const ok = this.lib.DesignerReset(effect.bank.quads) === 1;
    this.SetViewer(this.viewer[0], this.viewer[1], this.viewer[2]);
    return ok;
  }

  // A changed effect with the same quad count goes on with the particles it has.
  SetEffect(effect) {
    const restart = !this.effect || this.effect.bank.quads !== effect.bank.quads;
    this.effect = effect;
    return restart ? this.Restart(effect) : true;
  }

  SetViewer(x, y, z) {
    this.viewer = [Math.fround(x), Math.fround(y), Math.fround(z)];
    if (this.log) this.log.push(["viewer"].concat(this.viewer));
    this.lib.DesignerSetViewer(x, y, z);
  }

  // How many particles this update emits.
  Due() {
    const e = this.effect.emitter;
    if (e.mode === "burst") return this.clock % e.burstEvery === 0 ? e.burstCount : 0;
    this.carry += e.rate;
    const n = Math.floor(this.carry);
    this.carry -= n;
    return n;
  }

  // The offset of a new particle from the start position, within the emitter's shape.
  ShapeOffset() {
    const e = this.effect.emitter, r = this.random;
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
  EmitOne() {
    const at = this.lib.DesignerEmission();
    const floats = new Float32Array(this.lib.memory.buffer, at, 35);
    const values = this.effect.values;
    Designer.kValues.forEach((spec, i) => {
      const [lo, hi] = values[spec.key];
      floats[i] = lo === hi ? lo : lo + (hi - lo) * this.random();
    });
    const offset = this.ShapeOffset();
    for (let axis = 0; axis < 3; axis++) floats[axis] += offset[axis];
    const mode = values.growthMode[0];
    new Int32Array(this.lib.memory.buffer, at, 35)[Designer.kGrowthModeIndex] = mode;
    if (this.log) {
      const words = Array.from(new Uint32Array(this.lib.memory.buffer, at, 35));
      this.log.push(["emit"].concat(words));
    }
    return this.lib.DesignerEmit() === 1;
  }

  // One update as an engine program makes it: the emitter's particles, then the library's update. Returns
  // the update's own time in milliseconds.
  Step() {
    const n = this.Due();
    for (let i = 0; i < n; i++) {
      if (!this.EmitOne()) break; // no free quad: the rest would be refused too
    }
    const started = performance.now();
    this.live = this.lib.DesignerUpdate();
    const elapsed = performance.now() - started;
    if (this.log) this.log.push(["update"]);
    this.clock++;
    return elapsed;
  }

  Prewarm() {
    for (let i = 0; i < this.effect.emitter.prewarm; i++) this.Step();
  }

  // The bank's vertex array (64 bytes a vertex, as the engine's), valid until the module's memory grows.
  VertexBytes() {
    return new Uint8Array(this.lib.memory.buffer, this.lib.DesignerVertices(), this.lib.DesignerVertexBytes());
  }
};
