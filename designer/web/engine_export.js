// The effect as engine code (BlitzBasic for the engine with sparkbank.decls): each layer's mesh, bank,
// texture and blend, the camera where the page's camera is, and per layer an emitter function that draws each
// of the 35 values from its range with Rnd, as the page's emitter does.
"use strict";

// A number as the engine's compiler reads it: no exponent, at most seven significant digits.
Designer.EngineNumber = function (value) {
  let v = Number(Math.fround(value).toPrecision(7));
  if (Math.abs(v) < 1e-9) return "0";
  let text = String(v);
  if (/e/i.test(text)) text = v.toFixed(12).replace(/0+$/, "").replace(/\.$/, "");
  return text;
};

// A layer's name as a comment may hold it.
Designer.CommentText = function (text) {
  return String(text).replace(/[\r\n]+/g, " ");
};

// The exported program: one mesh, one bank and one emitter function per layer, made in the layers' order
// (the engine draws its alpha and additive meshes in the order they were made, as the page draws the layers).
// `options.only`: the index of the one layer to show (the others are hidden, as a solo in the page).
Designer.EngineCode = function (effect, view, options) {
  const n = Designer.EngineNumber;
  const only = options && Number.isInteger(options.only) ? options.only : -1;
  const layers = effect.layers;
  const eye = view.Eye(), target = view.orbit.target;
  const bg = view.background;
  const lines = [];
  const out = (line) => lines.push(line);
  const prewarm = Math.max(...layers.map((layer) => layer.emitter.prewarm));
  const builtIns = [...new Set(layers.filter((l) => l.look.texture !== "file").map((l) => l.look.texture))];
  const textureFunction = (name) => "Texture" + name[0].toUpperCase() + name.slice(1);
  const textureVariable = (name) => name + "Texture";

  out("; " + Designer.CommentText(effect.name) + ": a particle effect made with the Frostvale particle designer (sparkbank.dll).");
  out("; Layers, drawn in this order: " + layers.map((l, i) => (i + 1) + " " + Designer.CommentText(l.name)).join(", ") + ".");
  out("; Needs sparkbank.decls in the engine's userlibs and sparkbank.dll beside the program.");
  const pictures = [...new Set(layers.filter((l) => l.look.texture === "file").map((l) => l.look.file))];
  if (pictures.length) out("; The pictures " + pictures.join(", ") + " go beside the program too.");
  out(";   program.exe [screenshot]   with \"screenshot\", the 30th frame is saved as effect.bmp and the program ends");
  out("Const PREWARM = " + prewarm);
  layers.forEach((layer, i) => {
    out("Global surface" + (i + 1) + ", emitClock" + (i + 1) + " = 0, emitCarry" + (i + 1) + "# = 0");
  });
  out("");
  out("Graphics3D 640, 480, 32, 2");
  out("SetBuffer BackBuffer()");
  out("camera = CreateCamera()");
  out("CameraRange camera, 0.1, 1000");
  out("CameraClsColor camera, " + bg.join(", "));
  out("PositionEntity camera, " + eye.map(n).join(", "));
  out("target = CreatePivot()");
  out("PositionEntity target, " + target.map(n).join(", "));
  out("PointEntity camera, target");
  out("");
  for (const name of builtIns) out(textureVariable(name) + " = " + textureFunction(name) + "()");
  layers.forEach((layer, i) => {
    const k = i + 1, look = layer.look;
    const blendNumber = look.blend === "add" ? 3 : 1;
    out("; Layer " + k + ", " + Designer.CommentText(layer.name) + ": " + layer.bank.quads + " quads, " +
        (blendNumber === 3 ? "added onto what lies behind" : "alpha blended") + ".");
    out("mesh" + k + " = ParticleMesh(" + layer.bank.quads + ")");
    out("surface" + k + " = GetSurface(mesh" + k + ", 1)");
    if (look.texture === "file") {
      const flags = Designer.kTextureFlags[look.transparency];
      out("texture" + k + " = LoadTexture(\"" + look.file + "\", " + flags + ") ; " +
          (look.transparency === "black" ? "black is transparent (masked)" : "its alpha"));
      out("If texture" + k + " = 0 Then RuntimeError \"" + look.file + " is missing: put it beside the program.\"");
      out("EntityTexture mesh" + k + ", texture" + k);
    } else {
      out("EntityTexture mesh" + k + ", " + textureVariable(look.texture));
    }
    out("EntityBlend mesh" + k + ", " + blendNumber);
    if (only >= 0 ? i !== only : layer.hidden) out("HideEntity mesh" + k);
    out("CreateBank_tm(surface" + k + ", " + layer.bank.quads + " * 4, camera)");
  });
  out("");
  out("; The layers' prewarms end together: a layer prewarmed for fewer updates starts emitting later.");
  out("For i = 1 To PREWARM");
  layers.forEach((layer, i) => {
    const p = layer.emitter.prewarm;
    if (p === prewarm) out("\tEmitLayer" + (i + 1) + "()");
    else if (p > 0) out("\tIf i > " + (prewarm - p) + " Then EmitLayer" + (i + 1) + "()");
  });
  out("\tUpdateParticle_tm()");
  out("Next");
  out("frames = 0");
  out("While Not KeyHit(1)");
  out("\tEmitEffect()");
  out("\tUpdateParticle_tm()");
  out("\tRenderWorld");
  out("\tFlip");
  out("\tframes = frames + 1");
  out("\tIf CommandLine$() = \"screenshot\" And frames = 30");
  out("\t\tSaveBuffer FrontBuffer(), \"effect.bmp\"");
  out("\t\tExit");
  out("\tEndIf");
  out("Wend");
  out("");
  out("; Forget the surfaces in the library before the engine frees them.");
  layers.forEach((layer, i) => out("DeleteBank_tm(surface" + (i + 1) + ")"));
  out("End");
  out("");
  out("; The particles of one update, layer by layer.");
  out("Function EmitEffect()");
  layers.forEach((layer, i) => out("\tEmitLayer" + (i + 1) + "()"));
  out("End Function");
  out("");
  out("; A mesh of one surface of N quads (four vertices, two triangles each), full bright, vertex colours, both");
  out("; sides, vertex alpha. The library moves the vertices without telling the engine, so the quads start on two");
  out("; far corners: the mesh's bounds then hold every particle.");
  out("Function ParticleMesh(quads)");
  out("\tmesh = CreateMesh()");
  out("\tsurface = CreateSurface(mesh)");
  out("\tFor q = 1 To quads");
  out("\t\tcorner = 200 * (q Mod 2) - 100");
  // Texture corners in the library's corner order: upper right, lower right, lower left, upper left.
  out("\t\tv = AddVertex(surface, corner, corner, corner, 1, 0)");
  out("\t\tAddVertex surface, corner, corner, corner, 1, 1");
  out("\t\tAddVertex surface, corner, corner, corner, 0, 1");
  out("\t\tAddVertex surface, corner, corner, corner, 0, 0");
  out("\t\tAddTriangle surface, v, v + 1, v + 2");
  out("\t\tAddTriangle surface, v, v + 2, v + 3");
  out("\tNext");
  out("\tEntityFX mesh, 1 + 2 + 16 + 32");
  out("\tReturn mesh");
  out("End Function");
  layers.forEach((layer, i) => {
    out("");
    EmitterCode(layer, i + 1, effect.repeat, out);
  });
  for (const name of builtIns) {
    out("");
    out("; A " + Designer.kTextureSize + " x " + Designer.kTextureSize + " texture: " +
        Designer.kTextureNames[name].toLowerCase() + ", white with alpha.");
    out("Function " + textureFunction(name) + "()");
    out("\ttexture = CreateTexture(" + Designer.kTextureSize + ", " + Designer.kTextureSize + ", 2)");
    out("\tLockBuffer TextureBuffer(texture)");
    out("\tFor y = 0 To " + (Designer.kTextureSize - 1));
    out("\t\tFor x = 0 To " + (Designer.kTextureSize - 1));
    for (const line of Designer.TextureEngineCode(name)) out("\t\t\t" + line);
    out("\t\t\tIf alpha < 0 Then alpha = 0");
    out("\t\t\tIf alpha > 255 Then alpha = 255");
    out("\t\t\tWritePixelFast x, y, (alpha Shl 24) Or $FFFFFF, TextureBuffer(texture)");
    out("\t\tNext");
    out("\tNext");
    out("\tUnlockBuffer TextureBuffer(texture)");
    out("\tReturn texture");
    out("End Function");
  }
  return lines.join("\n") + "\n";

  // Layer k's emitter: one update's particles (EmitLayerK, with its start, stop and the effect's repeat) and
  // one particle (EmitOneK: each value from its range with Rnd, the start within the emitter's shape).
  function EmitterCode(layer, k, repeat, out) {
    const e = layer.emitter, values = layer.values;
    const range = (key) => {
      const [lo, hi] = values[key];
      return lo === hi ? n(lo) : "Rnd(" + n(lo) + ", " + n(hi) + ")";
    };
    const clock = "emitClock" + k, carry = "emitCarry" + k;
    out("; Layer " + k + ", " + Designer.CommentText(layer.name) + ": the particles of one update.");
    out("Function EmitLayer" + k + "()");
    const conditions = [];
    if (e.delay > 0) conditions.push(clock + " >= " + e.delay);
    if (e.stopAfter > 0) conditions.push(clock + " < " + (e.delay + e.stopAfter));
    const indent = conditions.length ? "\t\t" : "\t";
    if (conditions.length) out("\tIf " + conditions.join(" And "));
    if (e.mode === "burst") {
      out(indent + "If (" + clock + (e.delay ? " - " + e.delay : "") + ") Mod " + e.burstEvery + " = 0");
      out(indent + "\tFor i = 1 To " + e.burstCount);
      out(indent + "\t\tEmitOne" + k + "()");
      out(indent + "\tNext");
      out(indent + "EndIf");
    } else {
      out(indent + carry + " = " + carry + " + " + n(e.rate));
      out(indent + "While " + carry + " >= 1");
      out(indent + "\t" + carry + " = " + carry + " - 1");
      out(indent + "\tEmitOne" + k + "()");
      out(indent + "Wend");
    }
    if (conditions.length) out("\tEndIf");
    out("\t" + clock + " = " + (repeat > 0 ? "(" + clock + " + 1) Mod " + repeat : clock + " + 1"));
    out("End Function");
    out("");
    out("; Layer " + k + ": one particle, each value from its range, the start within the emitter's " + e.shape + ".");
    out("Function EmitOne" + k + "()");
    const [ex, ey, ez] = e.extent.map(n);
    switch (e.shape) {
      case "box":
        out("\tox# = Rnd(-" + ex + ", " + ex + ")");
        out("\toy# = Rnd(-" + ey + ", " + ey + ")");
        out("\toz# = Rnd(-" + ez + ", " + ez + ")");
        break;
      case "disc":
        out("\tradius# = " + ex + " * Sqr(Rnd(0, 1))");
        out("\tangle# = Rnd(0, 360)");
        out("\tox# = radius * Cos(angle)");
        out("\toy# = 0");
        out("\toz# = radius * Sin(angle)");
        break;
      case "sphere":
        out("\tradius# = " + ex + " * Rnd(0, 1) ^ (1.0 / 3.0)");
        out("\tup# = Rnd(-1, 1)");
        out("\tring# = Sqr(1 - up * up)");
        out("\tangle# = Rnd(0, 360)");
        out("\tox# = radius * ring * Cos(angle)");
        out("\toy# = radius * up");
        out("\toz# = radius * ring * Sin(angle)");
        break;
      default:
        out("\tox# = 0");
        out("\toy# = 0");
        out("\toz# = 0");
    }
    const args = Designer.kValues.map((spec, i) => {
      if (spec.key === "growthMode") return String(values.growthMode[0]);
      const r = range(spec.key);
      return i < 3 ? r + " + " + ["ox", "oy", "oz"][i] : r;
    });
    out("\tAddParticle_tm(surface" + k + ", " + args.join(", ") + ")");
    out("End Function");
  }
};
