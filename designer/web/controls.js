// The form: every value of the effect with its low and high end, grouped as the guide groups them, and the
// emitter, bank and look. Each control writes into the effect at once; a number typed outside its range is
// clamped and the field shows the clamped value.
"use strict";

Designer.Controls = class {
  // `onChange(effect, restart)` runs after every change; restart is true when the bank must be made again.
  constructor(form, announce, onChange) {
    this.form = form;
    this.announce = announce;
    this.onChange = onChange;
    this.effect = null;
    this.fields = []; // {input, read(effect) -> number or string, write(effect, value), spec}
    this.Build();
  }

  Element(tag, attributes, parent, text) {
    const el = document.createElement(tag);
    for (const k in attributes) el.setAttribute(k, attributes[k]);
    if (text !== undefined) el.textContent = text;
    if (parent) parent.appendChild(el);
    return el;
  }

  // A number input bound to one number of the effect, clamped to [min, max] (whole when step is whole).
  NumberField(parent, id, label, limits, read, write, restart) {
    const [min, max, step] = limits;
    const input = this.Element("input", { type: "number", id: id, min: min, max: max, step: step, "aria-label": label, inputmode: "decimal" }, parent);
    const field = { input: input, read: read, kind: "number" };
    const take = (final) => {
      const typed = input.valueAsNumber;
      if (!Number.isFinite(typed)) {
        if (final) {
          input.value = read(this.effect);
          this.announce(label + ": not a number, kept " + input.value + ".");
        }
        return;
      }
      let v = Designer.Clamp(typed, min, max);
      if (step >= 1) v = Math.round(v);
      if (final && v !== typed) {
        input.value = v;
        this.announce(label + ": " + typed + " is outside " + min + " to " + max + ", clamped to " + v + ".");
      }
      if (v !== read(this.effect)) {
        write(this.effect, v);
        this.onChange(this.effect, restart);
      }
    };
    input.addEventListener("input", () => take(false));
    input.addEventListener("change", () => take(true));
    this.fields.push(field);
    return input;
  }

  ChoiceField(parent, id, label, choices, names, read, write, restart) {
    const labelEl = this.Element("label", { for: id }, parent, label);
    const select = this.Element("select", { id: id }, parent);
    for (const c of choices) this.Element("option", { value: c }, select, names ? names[c] : c);
    select.addEventListener("change", () => {
      write(this.effect, select.value);
      this.onChange(this.effect, restart);
    });
    this.fields.push({ input: select, read: read, kind: "choice" });
    return labelEl;
  }

  Build() {
    const form = this.form;
    // The emitter, bank and look first: they shape everything below.
    const S = Designer.kSettings;
    const emitter = this.Element("fieldset", { class: "group" }, form);
    this.Element("legend", {}, emitter, "Emitter, bank and look");
    const grid = this.Element("div", { class: "settings" }, emitter);
    const row = (labelText, id, help) => {
      const line = this.Element("div", { class: "setting" }, grid);
      this.Element("label", { for: id }, line, labelText);
      if (help) this.Element("span", { class: "unit" }, line, help);
      return line;
    };
    const em = (k) => (effect) => effect.emitter[k];
    const setEm = (k) => (effect, v) => { effect.emitter[k] = v; };
    let line = this.Element("div", { class: "setting" }, grid);
    this.ChoiceField(line, "emit-mode", "Emission", S.emitMode, { stream: "stream (per update)", burst: "burst" }, em("mode"), setEm("mode"), false);
    this.NumberField(row("Particles per update", "emit-rate", "a stream; fractions carry over"), "emit-rate", "Particles per update", S.rate, em("rate"), setEm("rate"), false);
    this.NumberField(row("Burst size", "emit-burst-count", "particles"), "emit-burst-count", "Burst size", S.burstCount, em("burstCount"), setEm("burstCount"), false);
    this.NumberField(row("Burst every", "emit-burst-every", "updates"), "emit-burst-every", "Burst every", S.burstEvery, em("burstEvery"), setEm("burstEvery"), false);
    line = this.Element("div", { class: "setting" }, grid);
    this.ChoiceField(line, "emit-shape", "Shape", S.shape, null, em("shape"), setEm("shape"), false);
    ["X", "Y", "Z"].forEach((axis, i) => {
      const id = "emit-extent-" + axis.toLowerCase();
      const help = i === 0 ? "half width; radius of a disc or sphere" : "half " + (i === 1 ? "height" : "depth") + " of a box";
      this.NumberField(row("Shape extent " + axis, id, help), id, "Shape extent " + axis, S["extent" + axis],
        (effect) => effect.emitter.extent[i], (effect, v) => { effect.emitter.extent[i] = v; }, false);
    });
    this.NumberField(row("Prewarm", "emit-prewarm", "updates run at a restart"), "emit-prewarm", "Prewarm", S.prewarm, em("prewarm"), setEm("prewarm"), true);
    this.NumberField(row("Quads in the bank", "bank-quads", "most particles alive at once"), "bank-quads", "Quads in the bank", S.quads,
      (effect) => effect.bank.quads, (effect, v) => { effect.bank.quads = v; }, true);
    line = this.Element("div", { class: "setting" }, grid);
    this.ChoiceField(line, "look-texture", "Texture", S.texture, Designer.kTextureNames, (effect) => effect.look.texture, (effect, v) => { effect.look.texture = v; }, false);
    line = this.Element("div", { class: "setting" }, grid);
    this.ChoiceField(line, "look-blend", "Blend", S.blend, { add: "additive (EntityBlend 3)", alpha: "alpha (EntityBlend 1)" },
      (effect) => effect.look.blend, (effect, v) => { effect.look.blend = v; }, false);

    // The 35 values, each as low .. high.
    for (const group of Designer.kGroups) {
      const set = this.Element("fieldset", { class: "group" }, form);
      this.Element("legend", {}, set, group.title);
      const table = this.Element("div", { class: "values" }, set);
      for (const spec of Designer.kValues.filter((s) => s.group === group.id)) {
        const line = this.Element("div", { class: "value", role: "group", "aria-labelledby": "label-" + spec.key }, table);
        this.Element("span", { class: "name", id: "label-" + spec.key }, line, spec.label);
        if (spec.key === "growthMode") {
          const holder = this.Element("span", { class: "range" }, line);
          this.ChoiceField(holder, "value-growthMode", "mode", ["0", "1"], { 0: "0 plain", 1: "1 tapered" },
            (effect) => String(effect.values.growthMode[0]),
            (effect, v) => { effect.values.growthMode = [Number(v), Number(v)]; }, false);
        } else {
          const holder = this.Element("span", { class: "range" }, line);
          const limits = [spec.min, spec.max, spec.step];
          this.NumberField(holder, "value-" + spec.key + "-low", spec.label + " low", limits,
            (effect) => effect.values[spec.key][0], (effect, v) => { effect.values[spec.key][0] = v; }, false);
          this.Element("span", { class: "dots", "aria-hidden": "true" }, holder, "..");
          this.NumberField(holder, "value-" + spec.key + "-high", spec.label + " high", limits,
            (effect) => effect.values[spec.key][1], (effect, v) => { effect.values[spec.key][1] = v; }, false);
        }
        this.Element("span", { class: "unit" }, line, spec.unit + " (" + spec.min + " to " + spec.max + ")");
      }
    }
  }

  // Shows an effect in every field.
  Show(effect) {
    this.effect = effect;
    for (const f of this.fields) f.input.value = f.read(effect);
  }
};
