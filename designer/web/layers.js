// The effect's layers: the list (drawing order, top first), the selected layer whose values the form shows,
// and the actions on it while the effect runs: add, duplicate, remove, move up or down, hide, solo. Hiding is
// kept with the effect (the exported program hides that mesh); solo only changes what the page draws.
"use strict";

// Applies an action to the layer at `index`: the index of the layer selected afterwards, or a message when the
// action cannot be done.
Designer.LayerAction = function (effect, index, action) {
  const layers = effect.layers;
  const full = layers.length >= Designer.kLayerLimit;
  switch (action) {
    case "add": {
      if (full) return { error: "An effect holds at most " + Designer.kLayerLimit + " layers." };
      const layer = Designer.DefaultLayer();
      layer.name = "Layer " + (layers.length + 1);
      layers.splice(index + 1, 0, layer);
      return { index: index + 1 };
    }
    case "duplicate": {
      if (full) return { error: "An effect holds at most " + Designer.kLayerLimit + " layers." };
      const copy = JSON.parse(JSON.stringify(layers[index]));
      copy.name = (copy.name + " copy").slice(0, Designer.kLayerNameLength);
      layers.splice(index + 1, 0, copy);
      return { index: index + 1 };
    }
    case "remove":
      if (layers.length === 1) return { error: "An effect keeps at least one layer." };
      layers.splice(index, 1);
      return { index: Math.max(0, index - 1) };
    case "up":
    case "down": {
      const to = action === "up" ? index - 1 : index + 1;
      if (to < 0 || to >= layers.length) return { index: index };
      [layers[index], layers[to]] = [layers[to], layers[index]];
      return { index: to };
    }
    case "hide":
      layers[index].hidden = !layers[index].hidden;
      return { index: index };
    default:
      return { error: "No such layer action: " + action };
  }
};

Designer.LayerPanel = class {
  // onAction(action) runs for every button; onSelect(index) when another layer is chosen; onRename(name).
  constructor(onAction, onSelect, onRename) {
    const $ = (id) => document.getElementById(id);
    this.list = $("layer-list");
    this.name = $("layer-name");
    this.buttons = {};
    for (const action of ["add", "duplicate", "remove", "up", "down", "hide", "solo"]) {
      this.buttons[action] = $("layer-" + action);
      this.buttons[action].addEventListener("click", () => onAction(action));
    }
    this.list.addEventListener("change", () => onSelect(this.list.selectedIndex));
    this.name.addEventListener("change", () => onRename(this.name.value.slice(0, Designer.kLayerNameLength)));
  }

  // Shows the layers, the selected one and the solo'd one (or null).
  Show(effect, selected, solo) {
    const layers = effect.layers;
    this.list.textContent = "";
    layers.forEach((layer, i) => {
      const option = document.createElement("option");
      const marks = [];
      if (layer.hidden) marks.push("hidden");
      if (layer === solo) marks.push("solo");
      option.value = String(i);
      option.textContent = (i + 1) + ". " + layer.name + (marks.length ? " (" + marks.join(", ") + ")" : "");
      this.list.appendChild(option);
    });
    const index = layers.indexOf(selected);
    this.list.selectedIndex = index;
    this.name.value = selected.name;
    const full = layers.length >= Designer.kLayerLimit;
    this.buttons.add.disabled = full;
    this.buttons.duplicate.disabled = full;
    this.buttons.remove.disabled = layers.length === 1;
    this.buttons.up.disabled = index === 0;
    this.buttons.down.disabled = index === layers.length - 1;
    this.buttons.hide.setAttribute("aria-pressed", String(selected.hidden));
    this.buttons.hide.textContent = selected.hidden ? "Show" : "Hide";
    this.buttons.solo.setAttribute("aria-pressed", String(selected === solo));
  }
};
