// The form of the selected layer: every value with its low and high end, grouped as the guide groups them,
// and the layer's emitter, bank and look. Each control writes into the layer at once; a number typed outside
// its range is clamped and the field shows the clamped value.
"use strict";

Designer.Controls = class {
  // `onChange(layer)` runs after every change.
  constructor(form, announce, onChange) {
    this.form = form;
    this.announce = announce;
    this.onChange = onChange;
    this.layer = null;
    this.fields = []; // {input, read(layer) -> number or string, kind}
    this.Build();
  }

  Element(tag, attributes, parent, text) {
    const el = document.createElement(tag);
    for (const k in attributes) el.setAttribute(k, attributes[k]);
    if (text !== undefined) el.textContent = text;
    if (parent) parent.appendChild(el);
    return el;
  }

  // A number input bound to one number of the layer, clamped to [min, max] (whole when step is whole).
  NumberField(parent, id, label, limits, read, write) {
    const [min, max, step] = limits;
    const input = this.Element("input", { type: "number", id: id, min: min, max: max, step: step, "aria-label": label, inputmode: "decimal" }, parent);
    const field = { input: input, read: read, kind: "number" };
    const take = (final) => {
      const typed = input.valueAsNumber;
      if (!Number.isFinite(typed)) {
        if (final) {
          input.value = read(this.layer);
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
      if (v !== read(this.layer)) {
        write(this.layer, v);
        this.onChange(this.layer);
      }
    };
    input.addEventListener("input", () => take(false));
    input.addEventListener("change", () => take(true));
    this.fields.push(field);
    return input;
  }

  ChoiceField(parent, id, label, choices, names, read, write) {
    const labelEl = this.Element("label", { for: id }, parent, label);
    const select = this.Element("select", { id: id }, parent);
    for (const c of choices) this.Element("option", { value: c }, select, names ? names[c] : c);
    select.addEventListener("change", () => {
      write(this.layer, select.value);
      this.onChange(this.layer);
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
    const em = (k) => (layer) => layer.emitter[k];
    const setEm = (k) => (layer, v) => { layer.emitter[k] = v; };
    let line = this.Element("div", { class: "setting" }, grid);
    this.ChoiceField(line, "emit-mode", "Emission", S.emitMode, { stream: "stream (per update)", burst: "burst" }, em("mode"), setEm("mode"));
    this.NumberField(row("Particles per update", "emit-rate", "a stream; fractions carry over"), "emit-rate", "Particles per update", S.rate, em("rate"), setEm("rate"));
    this.NumberField(row("Burst size", "emit-burst-count", "particles"), "emit-burst-count", "Burst size", S.burstCount, em("burstCount"), setEm("burstCount"));
    this.NumberField(row("Burst every", "emit-burst-every", "updates"), "emit-burst-every", "Burst every", S.burstEvery, em("burstEvery"), setEm("burstEvery"));
    line = this.Element("div", { class: "setting" }, grid);
    this.ChoiceField(line, "emit-shape", "Shape", S.shape, null, em("shape"), setEm("shape"));
    ["X", "Y", "Z"].forEach((axis, i) => {
      const id = "emit-extent-" + axis.toLowerCase();
      const help = i === 0 ? "half width; radius of a disc or sphere" : "half " + (i === 1 ? "height" : "depth") + " of a box";
      this.NumberField(row("Shape extent " + axis, id, help), id, "Shape extent " + axis, S["extent" + axis],
        (layer) => layer.emitter.extent[i], (layer, v) => { layer.emitter.extent[i] = v; });
    });
    this.NumberField(row("Prewarm", "emit-prewarm", "updates run at a restart"), "emit-prewarm", "Prewarm", S.prewarm, em("prewarm"), setEm("prewarm"));
    this.NumberField(row("Start after", "emit-delay", "updates before the layer emits"), "emit-delay", "Start after", S.delay, em("delay"), setEm("delay"));
    this.NumberField(row("Emit for", "emit-stop-after", "updates from its start; 0: for ever"), "emit-stop-after", "Emit for", S.stopAfter, em("stopAfter"), setEm("stopAfter"));
    this.NumberField(row("Quads in the bank", "bank-quads", "most particles alive at once"), "bank-quads", "Quads in the bank", S.quads,
      (layer) => layer.bank.quads, (layer, v) => { layer.bank.quads = v; });
    line = this.Element("div", { class: "setting" }, grid);
    const textureNames = Object.assign({}, Designer.kTextureNames, { file: "a picture file" });
    this.ChoiceField(line, "look-texture", "Texture", S.texture.concat(["file"]), textureNames, (layer) => layer.look.texture, (layer, v) => { layer.look.texture = v; });
    this.Element("button", { type: "button", id: "save-texture", title: "Save the built-in texture as a PNG file the engine loads" }, line, "Save as PNG");
    // A picture of the user's: opened from a file, loaded by the exported program under its (editable) name.
    line = this.Element("div", { class: "setting picture" }, grid);
    this.Element("label", { class: "button", for: "look-picture" }, line, "Open picture…");
    this.Element("input", { type: "file", id: "look-picture", class: "visually-hidden", accept: ".png,.bmp,.jpg,.jpeg,image/png,image/bmp,image/jpeg" }, line);
    const fileName = this.Element("input", { type: "text", id: "look-file", maxlength: "120", "aria-label": "Picture file name (beside the program)", placeholder: "no picture" }, line);
    fileName.addEventListener("change", () => {
      const name = Designer.CleanFileName(fileName.value);
      if (!name) {
        fileName.value = this.layer.look.file;
        this.announce("A picture needs a file name; kept " + (this.layer.look.file || "none") + ".");
        return;
      }
      const old = this.layer.look.file;
      fileName.value = name;
      this.layer.look.file = name;
      if (this.onRename) this.onRename(old, name);
      this.onChange(this.layer);
    });
    this.fields.push({ input: fileName, read: (layer) => layer.look.file, kind: "text" });
    line = this.Element("div", { class: "setting" }, grid);
    this.ChoiceField(line, "look-transparency", "Transparent", Designer.kTransparency,
      { alpha: "its alpha (alpha texture)", black: "black (masked texture)" },
      (layer) => layer.look.transparency, (layer, v) => { layer.look.transparency = v; });
    line = this.Element("div", { class: "setting" }, grid);
    this.ChoiceField(line, "look-blend", "Blend", S.blend, { add: "additive (EntityBlend 3)", alpha: "alpha (EntityBlend 1)" },
      (layer) => layer.look.blend, (layer, v) => { layer.look.blend = v; });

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
            (layer) => String(layer.values.growthMode[0]),
            (layer, v) => { layer.values.growthMode = [Number(v), Number(v)]; });
        } else {
          const holder = this.Element("span", { class: "range" }, line);
          const limits = [spec.min, spec.max, spec.step];
          this.NumberField(holder, "value-" + spec.key + "-low", spec.label + " low", limits,
            (layer) => layer.values[spec.key][0], (layer, v) => { layer.values[spec.key][0] = v; });
          this.Element("span", { class: "dots", "aria-hidden": "true" }, holder, "..");
          this.NumberField(holder, "value-" + spec.key + "-high", spec.label + " high", limits,
            (layer) => layer.values[spec.key][1], (layer, v) => { layer.values[spec.key][1] = v; });
        }
        this.Element("span", { class: "unit" }, line, spec.unit + " (" + spec.min + " to " + spec.max + ")");
      }
    }
  }

  // Shows a layer in every field.
  Show(layer) {
    this.layer = layer;
    for (const f of this.fields) f.input.value = f.read(layer);
    const picture = layer.look.texture === "file";
    this.form.querySelector("#save-texture").disabled = picture;
    this.form.querySelector("#look-transparency").disabled = !picture;
  }
};
