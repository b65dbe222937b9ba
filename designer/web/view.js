// Draws the layers' banks as the engine draws their meshes: layer after layer, every quad from the vertex
// memory the library writes (position, and the colour word with alpha), textured with the layer's texture,
// full bright, additive or alpha blended, in vertex order; under them a ground grid. The camera orbits a target point (mouse, touch, keyboard) and is the library's viewer. Space
// is the engine's: x right, y up, z away from a camera that looks along +z.
"use strict";

Designer.kVertexStride = 64; // bytes per vertex, the engine's
Designer.kVertexColourOffset = 24;
Designer.kVertexUvOffset = 28;

Designer.View = class {
  constructor(canvas) {
    this.canvas = canvas;
    const gl = canvas.getContext("webgl2", { antialias: true, premultipliedAlpha: false });
    if (!gl) throw new Error("This browser has no WebGL 2.");
    this.gl = gl;
    this.orbit = { yaw: 0, pitch: 14, distance: 12, target: [0, 2.5, 0] };
    this.background = [8, 10, 20];
    this.indexCapacity = 0; // quads the index buffer covers
    this.fixedSize = null;
    this.showGrid = true;
    this.textures = new Map(); // key -> WebGL texture
    this.MakePrograms();
    this.MakeGrid();
    this.vertexBuffer = gl.createBuffer();
    this.indexBuffer = gl.createBuffer();
    this.particleVao = gl.createVertexArray();
    gl.bindVertexArray(this.particleVao);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.vertexBuffer);
    const p = this.particleProgram;
    gl.enableVertexAttribArray(p.position);
    gl.vertexAttribPointer(p.position, 3, gl.FLOAT, false, Designer.kVertexStride, 0);
    gl.enableVertexAttribArray(p.colour);
    gl.vertexAttribPointer(p.colour, 4, gl.UNSIGNED_BYTE, true, Designer.kVertexStride, Designer.kVertexColourOffset);
    gl.enableVertexAttribArray(p.uv);
    gl.vertexAttribPointer(p.uv, 2, gl.FLOAT, false, Designer.kVertexStride, Designer.kVertexUvOffset);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, this.indexBuffer);
    gl.bindVertexArray(null);
    this.BindInput();
  }

  Compile(vertexSource, fragmentSource, attributes) {
    const gl = this.gl;
    const program = gl.createProgram();
    for (const [type, source] of [[gl.VERTEX_SHADER, vertexSource], [gl.FRAGMENT_SHADER, fragmentSource]]) {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
      gl.attachShader(program, shader);
    }
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    const named = { program: program, viewProjection: gl.getUniformLocation(program, "viewProjection") };
    for (const a of attributes) named[a] = gl.getAttribLocation(program, a);
    return named;
  }

  MakePrograms() {
    // The colour word is alpha, red, green, blue from its top byte down: little-endian bytes blue, green,
    // red, alpha.
    this.particleProgram = this.Compile(
      `#version 300 es
       uniform mat4 viewProjection;
       in vec3 position; in vec4 colour; in vec2 uv;
       out vec4 tint; out vec2 texel;
       void main() { tint = colour.bgra; texel = uv; gl_Position = viewProjection * vec4(position, 1.0); }`,
      `#version 300 es
       precision mediump float;
       uniform sampler2D picture;
       in vec4 tint; in vec2 texel; out vec4 fragment;
       void main() { vec4 t = texture(picture, texel); fragment = vec4(tint.rgb * t.rgb, tint.a * t.a); }`,
      ["position", "colour", "uv"]);
    this.gridProgram = this.Compile(
      `#version 300 es
       uniform mat4 viewProjection; in vec3 position;
       void main() { gl_Position = viewProjection * vec4(position, 1.0); }`,
      `#version 300 es
       precision mediump float; out vec4 fragment;
       void main() { fragment = vec4(0.35, 0.42, 0.55, 0.45); }`,
      ["position"]);
  }

  MakeGrid() {
    // Unit segments: a segment that reaches behind the camera is dropped whole by some drivers, and a short
    // one loses only itself.
    const gl = this.gl, lines = [], half = 20;
    for (let i = -half; i <= half; i++) {
      for (let j = -half; j < half; j++) {
        lines.push(i, 0, j, i, 0, j + 1, j, 0, i, j + 1, 0, i);
      }
    }
    this.gridCount = lines.length / 3;
    this.gridBuffer = gl.createBuffer();
    this.gridVao = gl.createVertexArray();
    gl.bindVertexArray(this.gridVao);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.gridBuffer);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(lines), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(this.gridProgram.position);
    gl.vertexAttribPointer(this.gridProgram.position, 3, gl.FLOAT, false, 0, 0);
    gl.bindVertexArray(null);
  }

  // The texture for a key, made by make() -> { side: [w, h], pixels (RGBA), mipmaps } the first time.
  Texture(key, make) {
    let texture = this.textures.get(key);
    if (texture) return texture;
    const gl = this.gl, made = make();
    texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, made.side[0], made.side[1], 0, gl.RGBA, gl.UNSIGNED_BYTE, made.pixels);
    if (made.mipmaps) gl.generateMipmap(gl.TEXTURE_2D);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, made.mipmaps ? gl.LINEAR_MIPMAP_LINEAR : gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    this.textures.set(key, texture);
    return texture;
  }

  // Forgets a texture (a picture opened again under the same name).
  DropTexture(key) {
    const texture = this.textures.get(key);
    if (texture) this.gl.deleteTexture(texture);
    this.textures.delete(key);
  }

  // Two triangles a quad, as the engine's meshes for the library are made: v, v+1, v+2 and v, v+2, v+3.
  EnsureIndices(quads) {
    if (quads <= this.indexCapacity) return;
    const gl = this.gl, indices = new Uint32Array(6 * quads);
    for (let q = 0; q < quads; q++) {
      const v = 4 * q;
      indices.set([v, v + 1, v + 2, v, v + 2, v + 3], 6 * q);
    }
    gl.bindVertexArray(this.particleVao);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, this.indexBuffer);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
    gl.bindVertexArray(null);
    this.indexCapacity = quads;
  }

  // The camera's position, which is also the library's viewer.
  Eye() {
    const o = this.orbit, rad = Math.PI / 180;
    const cp = Math.cos(o.pitch * rad);
    return [o.target[0] + o.distance * Math.sin(o.yaw * rad) * cp, o.target[1] + o.distance * Math.sin(o.pitch * rad),
            o.target[2] - o.distance * Math.cos(o.yaw * rad) * cp];
  }

  // The engine's default camera: 90 degrees across the width, near 0.1, far 1000 (column-major matrix).
  ViewProjection() {
    const eye = this.Eye(), t = this.orbit.target;
    const norm = (v) => { const l = Math.hypot(v[0], v[1], v[2]); return v.map((c) => c / l); };
    const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
    const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const f = norm([t[0] - eye[0], t[1] - eye[1], t[2] - eye[2]]);
    const r = norm(cross([0, 1, 0], f));
    const u = cross(f, r);
    const aspect = this.canvas.width / this.canvas.height;
    const fx = 1, fy = aspect; // tan(45 degrees) = 1 across the width
    const near = 0.1, far = 1000;
    const a = (far + near) / (far - near), b = (-2 * far * near) / (far - near);
    const rows = [
      [fx * r[0], fx * r[1], fx * r[2], -fx * dot(r, eye)],
      [fy * u[0], fy * u[1], fy * u[2], -fy * dot(u, eye)],
      [a * f[0], a * f[1], a * f[2], -a * dot(f, eye) + b],
      [f[0], f[1], f[2], -dot(f, eye)],
    ];
    const m = new Float32Array(16);
    for (let row = 0; row < 4; row++) for (let col = 0; col < 4; col++) m[col * 4 + row] = rows[row][col];
    return m;
  }

  // The canvas at its shown size in device pixels, or at fixedSize ([w, h]) while that is set.
  Resize() {
    const scale = window.devicePixelRatio || 1;
    const w = this.fixedSize ? this.fixedSize[0] : Math.max(1, Math.round(this.canvas.clientWidth * scale));
    const h = this.fixedSize ? this.fixedSize[1] : Math.max(1, Math.round(this.canvas.clientHeight * scale));
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
    }
  }

  // layers: { vertexBytes, blend, texture } in drawing order.
  Draw(layers) {
    const gl = this.gl;
    this.Resize();
    gl.viewport(0, 0, this.canvas.width, this.canvas.height);
    const bg = this.background;
    gl.clearColor(bg[0] / 255, bg[1] / 255, bg[2] / 255, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.disable(gl.DEPTH_TEST);
    gl.disable(gl.CULL_FACE); // both sides, as the library's quads face the viewer either way round
    gl.enable(gl.BLEND);
    const vp = this.ViewProjection();

    if (this.showGrid) {
      gl.useProgram(this.gridProgram.program);
      gl.uniformMatrix4fv(this.gridProgram.viewProjection, false, vp);
      gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ZERO, gl.ONE);
      gl.bindVertexArray(this.gridVao);
      gl.drawArrays(gl.LINES, 0, this.gridCount);
    }

    gl.useProgram(this.particleProgram.program);
    gl.uniformMatrix4fv(this.particleProgram.viewProjection, false, vp);
    for (const layer of layers) {
      const quads = layer.vertexBytes.length / (4 * Designer.kVertexStride);
      if (quads === 0) continue;
      this.EnsureIndices(quads);
      gl.bindTexture(gl.TEXTURE_2D, layer.texture);
      // The picture stays opaque, as the engine's back buffer: blending changes the colour only.
      gl.blendFuncSeparate(gl.SRC_ALPHA, layer.blend === "add" ? gl.ONE : gl.ONE_MINUS_SRC_ALPHA, gl.ZERO, gl.ONE);
      gl.bindBuffer(gl.ARRAY_BUFFER, this.vertexBuffer);
      gl.bufferData(gl.ARRAY_BUFFER, layer.vertexBytes, gl.STREAM_DRAW);
      gl.bindVertexArray(this.particleVao);
      gl.drawElements(gl.TRIANGLES, 6 * quads, gl.UNSIGNED_INT, 0);
      gl.bindVertexArray(null);
    }
  }

  // Drag to orbit, wheel or pinch to zoom; arrow keys orbit and +/- zoom while the view has the focus.
  BindInput() {
    const c = this.canvas, o = this.orbit;
    const turn = (dx, dy) => {
      o.yaw = (o.yaw + dx * 0.4) % 360;
      o.pitch = Designer.Clamp(o.pitch + dy * 0.4, -89, 89);
      this.OnCameraChange && this.OnCameraChange();
    };
    const zoom = (factor) => {
      o.distance = Designer.Clamp(o.distance * factor, 1, 200);
      this.OnCameraChange && this.OnCameraChange();
    };
    const pointers = new Map();
    let pinch = 0;
    c.addEventListener("pointerdown", (e) => {
      c.setPointerCapture(e.pointerId);
      pointers.set(e.pointerId, [e.clientX, e.clientY]);
    });
    c.addEventListener("pointermove", (e) => {
      if (!pointers.has(e.pointerId)) return;
      const [px, py] = pointers.get(e.pointerId);
      pointers.set(e.pointerId, [e.clientX, e.clientY]);
      if (pointers.size === 1) {
        turn(e.clientX - px, e.clientY - py);
      } else if (pointers.size === 2) {
        const [a, b] = Array.from(pointers.values());
        const span = Math.hypot(a[0] - b[0], a[1] - b[1]);
        if (pinch > 0 && span > 0) zoom(pinch / span);
        pinch = span;
      }
    });
    const release = (e) => {
      pointers.delete(e.pointerId);
      pinch = 0;
    };
    c.addEventListener("pointerup", release);
    c.addEventListener("pointercancel", release);
    c.addEventListener("wheel", (e) => {
      e.preventDefault();
      zoom(Math.exp(e.deltaY * 0.001));
    }, { passive: false });
    c.addEventListener("keydown", (e) => {
      const keys = { ArrowLeft: () => turn(-10, 0), ArrowRight: () => turn(10, 0), ArrowUp: () => turn(0, -10),
                     ArrowDown: () => turn(0, 10), "+": () => zoom(0.9), "=": () => zoom(0.9), "-": () => zoom(1.1) };
      if (keys[e.key]) {
        e.preventDefault();
        keys[e.key]();
      }
    });
  }
};
