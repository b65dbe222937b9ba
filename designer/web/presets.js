// The page's presets. Each is an effect; values not given keep their defaults. Ranges are [low, high], a
// single number is a constant.
"use strict";

(function () {
  const kUpdatesPerSecond = 60; // the saver's snowfall counts its speeds and lives at the display's rate
  const kTwoPi = 6.2831853;
  const dt = 1 / kUpdatesPerSecond;
  const kSnowFall = 1.1; // units per second, the saver's default
  const kSnowTop = 12;

  function preset(name, values, emitter, quads, look) {
    const effect = Designer.DefaultEffect();
    effect.name = name;
    for (const key in values) {
      const v = values[key];
      effect.values[key] = Array.isArray(v) ? v.slice() : [v, v];
    }
    Object.assign(effect.emitter, emitter);
    effect.bank.quads = quads;
    Object.assign(effect.look, look);
    return Designer.ReadEffect(JSON.parse(JSON.stringify(effect))).effect;
  }

  Designer.kPresets = [
    // The saver's own snowfall: flakes falling through the space in front of the camera, swaying in slow
    // circles on a turning heading, drifting with the wind.
    preset("Snowfall", {
      startX: [-12, 12], startY: [kSnowTop * 0.75, kSnowTop], startZ: [-12, 12],
      yaw: [0, 360],
      speedX: [0.3 * dt * 0.4, 0.3 * dt],
      yawRate: [kTwoPi * 0.12 * dt, kTwoPi * 0.4 * dt],
      velocityX: 0.22 * dt, velocityY: [-kSnowFall * dt * 1.3, -kSnowFall * dt * 0.7], velocityZ: 0.08 * dt,
      red: 236, green: 242, blue: 255,
      roll: [0, 90], rollChange: [-90 * dt, 90 * dt],
      alpha: [150, 255],
      size: [0.04, 0.095],
      life: [Math.floor(kSnowTop * 0.75 / (kSnowFall * dt * 1.3)), Math.floor(kSnowTop / (kSnowFall * dt * 0.7))],
    }, { mode: "stream", rate: 4, shape: "point", prewarm: 600 }, 3000, { texture: "flake", blend: "alpha" }),

    // The fountain of sparks of the guide's example (examples/particles.bb).
    preset("Fountain of sparks", {
      startY: 0.4,
      velocityX: [-0.06, 0.06], velocityY: [0.22, 0.3], velocityZ: [-0.06, 0.06],
      accelerationY: -0.011,
      red: 255, green: [150, 230], blue: 60,
      greenChange: -4,
      roll: [0, 90], rollChange: 4,
      alpha: 255, alphaChange: -6.4,
      size: 0.45, sizeMultiplier: 0.99,
      life: 45,
    }, { mode: "stream", rate: 2, shape: "point", prewarm: 0 }, 100, { texture: "dot", blend: "add" }),

    preset("Smoke", {
      startY: 0.2,
      velocityX: [0.004, 0.01], velocityY: [0.02, 0.035], velocityZ: [-0.004, 0.004],
      red: [85, 105], green: [85, 105], blue: [90, 112],
      redChange: 0.25, greenChange: 0.25, blueChange: 0.25,
      roll: [0, 360], rollChange: [-0.8, 0.8],
      alpha: [90, 120], alphaChange: -0.5,
      size: [0.6, 0.9], sizeMultiplier: 1.012, growthMode: 1,
      life: [180, 220],
    }, { mode: "stream", rate: 1, shape: "disc", extent: [0.3, 0, 0.3], prewarm: 200 }, 300, { texture: "smoke", blend: "alpha" }),

    preset("Fire", {
      startY: 0.1,
      velocityX: [-0.006, 0.006], velocityY: [0.03, 0.06], velocityZ: [-0.006, 0.006],
      accelerationY: 0.0008,
      red: 255, green: [170, 220], blue: [50, 90],
      redChange: -1.5, greenChange: -5, blueChange: -3,
      roll: [0, 360], rollChange: [-3, 3],
      alpha: [200, 255], alphaChange: [-6, -4.5],
      size: [0.5, 0.8], sizeMultiplier: 0.985,
      life: [40, 55],
    }, { mode: "stream", rate: 6, shape: "disc", extent: [0.4, 0, 0.4], prewarm: 60 }, 400, { texture: "dot", blend: "add" }),

    preset("Rain", {
      startX: [-10, 10], startY: [10, 12], startZ: [-10, 10],
      velocityX: 0.02, velocityY: [-0.35, -0.3],
      red: 170, green: 190, blue: 230,
      alpha: [120, 170],
      size: [0.18, 0.26],
      life: [30, 38],
    }, { mode: "stream", rate: 40, shape: "point", prewarm: 40 }, 1600, { texture: "streak", blend: "alpha" }),

    // Motes that wander on turning headings around a sphere, shifting from gold to violet as they fade.
    preset("Magic dust", {
      startY: 2,
      pitch: [-30, 30], yaw: [0, 360],
      speedX: [0.01, 0.025],
      yawRate: [0.04, 0.1], pitchRate: [-0.02, 0.02],
      velocityY: 0.003,
      red: 255, green: [170, 220], blue: [80, 140],
      redChange: -0.8, greenChange: -1.5, blueChange: 1.5,
      roll: [0, 90], rollChange: [5, 10],
      alpha: 255, alphaChange: [-3, -2],
      size: [0.1, 0.2], sizeMultiplier: 0.995,
      life: [80, 120],
    }, { mode: "stream", rate: 3, shape: "sphere", extent: [1.5, 1.5, 1.5], prewarm: 120 }, 400, { texture: "spark", blend: "add" }),
  ];
})();
