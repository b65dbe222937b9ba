// The effect as engine code (BlitzBasic for the engine with sparkbank.decls): the bank's mesh, texture and
// blend, the camera where the page's camera is, and an emitter function that draws each of the 35 values
// from its range with Rnd, as the page's emitter does.
"use strict";

// A number as the engine's compiler reads it: no exponent, at most seven significant digits.
Designer.EngineNumber = function (value) {
  let v = Number(Math.fround(value).toPrecision(7));
  if (Math.abs(v) < 1e-9) return "0";
  let text = String(v);
  if (/e/i.test(text)) text = v.toFixed(12).replace(/0+$/, "").replace(/\.$/, "");
  return text;
};

Designer.EngineCode = function (effect, view) {
  const n = Designer.EngineNumber;
  const e = effect.emitter, values = effect.values;
  const range = (key) => {
    const [lo, hi] = values[key];
    return lo === hi ? n(lo) : "Rnd(" + n(lo) + ", " + n(hi) + ")";
  };
  const eye = view.Eye(), target = view.orbit.target;
  const bg = view.background;
  const blendNumber = effect.look.blend === "add" ? 3 : 1;
  const name = effect.name.replace(/[\r\n]/g, " ");
  const lines = [];
  const out = (line) => lines.push(line);

  out("; " + name + ": a particle effect made with the Frostvale particle designer (sparkbank.dll).");
  out("; Needs sparkbank.decls in the engine's userlibs and sparkbank.dll beside the program.");
  out(";   program.exe [screenshot]   with \"screenshot\", the 30th frame is saved as effect.bmp and the program ends");
  out("Const QUADS = " + effect.bank.quads);
  out("Const PREWARM = " + e.prewarm);
  out("Global emitCarry# = 0");
  out("Global emitClock = 0");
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
  out("; One surface of QUADS quads (four vertices, two triangles each). The library moves the vertices without");
  out("; telling the engine, so the quads start on two far corners: the mesh's bounds then hold every particle.");
  out("mesh = CreateMesh()");
  out("surface = CreateSurface(mesh)");
  out("For q = 1 To QUADS");
  out("\tcorner = 200 * (q Mod 2) - 100");
  // Texture corners in the library's corner order: upper right, lower right, lower left, upper left.
  out("\tv = AddVertex(surface, corner, corner, corner, 1, 0)");
  out("\tAddVertex surface, corner, corner, corner, 1, 1");
  out("\tAddVertex surface, corner, corner, corner, 0, 1");
  out("\tAddVertex surface, corner, corner, corner, 0, 0");
  out("\tAddTriangle surface, v, v + 1, v + 2");
  out("\tAddTriangle surface, v, v + 2, v + 3");
  out("Next");
  out("EntityTexture mesh, EffectTexture()");
  out("; Full bright, vertex colours, both sides, vertex alpha; " + (blendNumber === 3 ? "added onto what lies behind." : "alpha blended."));
  out("EntityFX mesh, 1 + 2 + 16 + 32");
  out("EntityBlend mesh, " + blendNumber);
  out("CreateBank_tm(surface, QUADS * 4, camera)");
  out("");
  out("For i = 1 To PREWARM");
  out("\tEmitEffect(surface)");
  out("\tUpdateParticle_tm()");
  out("Next");
  out("frames = 0");
  out("While Not KeyHit(1)");
  out("\tEmitEffect(surface)");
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
  out("; Forget the surface in the library before the engine frees it.");
  out("DeleteBank_tm(surface)");
  out("FreeEntity mesh");
  out("End");
  out("");
  out("; The particles of one update.");
  out("Function EmitEffect(surface)");
  if (e.mode === "burst") {
    out("\tIf emitClock Mod " + e.burstEvery + " = 0");
    out("\t\tFor i = 1 To " + e.burstCount);
    out("\t\t\tEmitOne(surface)");
    out("\t\tNext");
    out("\tEndIf");
    out("\temitClock = emitClock + 1");
  } else {
    out("\temitCarry = emitCarry + " + n(e.rate));
    out("\tWhile emitCarry >= 1");
    out("\t\temitCarry = emitCarry - 1");
    out("\t\tEmitOne(surface)");
    out("\tWend");
  }
  out("End Function");
  out("");
  out("; One particle: each value from its range, the start within the emitter's " + e.shape + ".");
  out("Function EmitOne(surface)");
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
  out("\tAddParticle_tm(surface, " + args.join(", ") + ")");
  out("End Function");
  out("");
  out("; A " + Designer.kTextureSize + " x " + Designer.kTextureSize + " texture: " +
      Designer.kTextureNames[effect.look.texture].toLowerCase() + ", white with alpha.");
  out("Function EffectTexture()");
  out("\ttexture = CreateTexture(" + Designer.kTextureSize + ", " + Designer.kTextureSize + ", 2)");
  out("\tLockBuffer TextureBuffer(texture)");
  out("\tFor y = 0 To " + (Designer.kTextureSize - 1));
  out("\t\tFor x = 0 To " + (Designer.kTextureSize - 1));
  for (const line of Designer.TextureEngineCode(effect.look.texture)) out("\t\t\t" + line);
  out("\t\t\tIf alpha < 0 Then alpha = 0");
  out("\t\t\tIf alpha > 255 Then alpha = 255");
  out("\t\t\tWritePixelFast x, y, (alpha Shl 24) Or $FFFFFF, TextureBuffer(texture)");
  out("\t\tNext");
  out("\tNext");
  out("\tUnlockBuffer TextureBuffer(texture)");
  out("\tReturn texture");
  out("End Function");
  return lines.join("\n") + "\n";
};
