// The page's presets: six effects of one layer, then three of several (a campfire, an explosion, a fountain
// with spray and mist).
"use strict";

(function () {
  const kUpdatesPerSecond = 60; // the saver's snowfall counts its speeds and lives at the display's rate
  const kTwoPi = 6.2831853;
  const dt = 1 / kUpdatesPerSecond;
  const kSnowFall = 1.1; // units per second, the saver's default
  const kSnowTop = 12;

  // One layer: values not given keep their defaults; a range is [low, high], a single number a constant.
  function layer(name, values, emitter, quads, look) {
    const made = Designer.DefaultLayer();
    made.name = name;
    for (const key in values) {
      const v = values[key];
      made.values[key] = Array.isArray(v) ? v.slice() : [v, v];
    }
    Object.assign(made.emitter, emitter);
    made.bank.quads = quads;
    Object.assign(made.look, look);
    return made;
  }

  // An effect of layers, checked as a file would be (every value fitted to its range).
  function effect(name, layers, repeat) {
    const made = Designer.DefaultEffect();
    made.name = name;
    made.layers = layers;
    made.repeat = repeat || 0;
    return Designer.ReadEffect(JSON.parse(JSON.stringify(made))).effect;
  }

  // A one-layer effect, the layer named as the effect.
  function preset(name, values, emitter, quads, look) {
    return effect(name, [layer(name, values, emitter, quads, look)]);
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

    // Flame licking up from a ring of logs, smoke rising above it once the fire has caught, and sparks thrown
    // up now and then.
    effect("Campfire", [
      layer("Flame", {
        startY: 0.15,
        velocityX: [-0.005, 0.005], velocityY: [0.025, 0.05], velocityZ: [-0.005, 0.005],
        accelerationY: 0.0006,
        red: 255, green: [120, 170], blue: [20, 50],
        greenChange: -3.5, blueChange: -1,
        roll: [0, 360], rollChange: [-3, 3],
        alpha: [200, 255], alphaChange: [-7, -5],
        size: [0.55, 0.8], sizeMultiplier: 0.975,
        life: [32, 44],
      }, { mode: "stream", rate: 5, shape: "disc", extent: [0.35, 0, 0.35], prewarm: 60 }, 300, { texture: "dot", blend: "add" }),
      layer("Smoke", {
        startY: 1.6,
        velocityX: [0.004, 0.012], velocityY: [0.02, 0.03], velocityZ: [-0.004, 0.004],
        red: [70, 85], green: [70, 85], blue: [75, 92],
        redChange: 0.2, greenChange: 0.2, blueChange: 0.2,
        roll: [0, 360], rollChange: [-0.6, 0.6],
        alpha: [110, 140], alphaChange: -0.6,
        size: [0.6, 0.9], sizeMultiplier: 1.01, growthMode: 1,
        life: [170, 210],
      }, { mode: "stream", rate: 0.8, shape: "disc", extent: [0.25, 0, 0.25], prewarm: 200, delay: 20 }, 240, { texture: "smoke", blend: "alpha" }),
      layer("Sparks", {
        startY: 0.4,
        velocityX: [-0.02, 0.02], velocityY: [0.06, 0.11], velocityZ: [-0.02, 0.02],
        accelerationY: -0.0012,
        red: 255, green: [200, 240], blue: [90, 140],
        greenChange: -2,
        alpha: 255, alphaChange: [-5, -3.5],
        size: [0.12, 0.2],
        life: [50, 75],
      }, { mode: "burst", burstCount: 8, burstEvery: 9, shape: "disc", extent: [0.3, 0, 0.3], prewarm: 60 }, 120, { texture: "spark", blend: "add" }),
    ]),

    // A flash, a burst of debris thrown out and falling, and a column of smoke that rises after them and
    // lingers; the whole starts again every 300 updates.
    effect("Explosion", [
      layer("Flash", {
        startY: 2,
        red: 255, green: [235, 255], blue: [170, 210],
        blueChange: -3,
        roll: [0, 360],
        alpha: 255, alphaChange: [-7, -6],
        size: [1.2, 2], sizeMultiplier: 1.04,
        life: 40,
      }, { mode: "burst", burstCount: 12, burstEvery: 300, shape: "sphere", extent: [0.5, 0.5, 0.5], stopAfter: 1 }, 24, { texture: "dot", blend: "add" }),
      layer("Debris", {
        startY: 2,
        velocityX: [-0.16, 0.16], velocityY: [0.05, 0.24], velocityZ: [-0.16, 0.16],
        accelerationY: -0.006,
        red: 255, green: [110, 170], blue: [20, 40],
        greenChange: -1.5, redChange: -1,
        roll: [0, 360], rollChange: [-8, 8],
        alpha: 255, alphaChange: [-3, -2],
        size: [0.12, 0.22],
        life: [70, 100],
      }, { mode: "burst", burstCount: 160, burstEvery: 300, shape: "sphere", extent: [0.4, 0.4, 0.4], stopAfter: 1 }, 200, { texture: "spark", blend: "add" }),
      layer("Smoke", {
        startY: 1.6,
        velocityX: [-0.01, 0.01], velocityY: [0.03, 0.05], velocityZ: [-0.01, 0.01],
        red: [55, 70], green: [52, 65], blue: [50, 62],
        redChange: 0.3, greenChange: 0.3, blueChange: 0.3,
        roll: [0, 360], rollChange: [-0.8, 0.8],
        alpha: [150, 190], alphaChange: -0.9,
        size: [0.9, 1.4], sizeMultiplier: 1.012, growthMode: 1,
        life: [160, 200],
      }, { mode: "stream", rate: 3, shape: "sphere", extent: [0.8, 0.8, 0.8], delay: 6, stopAfter: 70 }, 240, { texture: "smoke", blend: "alpha" }),
    ], 300),

    // A jet of water falling back into its basin, spray where it lands and a mist around the foot.
    effect("Fountain with spray and mist", [
      layer("Jet", {
        startY: 0.3,
        velocityX: [-0.012, 0.012], velocityY: [0.2, 0.23], velocityZ: [-0.012, 0.012],
        accelerationY: -0.008,
        red: [150, 180], green: [200, 225], blue: 255,
        alpha: [170, 220],
        size: [0.1, 0.16],
        life: [52, 58],
      }, { mode: "stream", rate: 8, shape: "disc", extent: [0.05, 0, 0.05], prewarm: 60 }, 500, { texture: "dot", blend: "add" }),
      layer("Spray", {
        startY: 0.2,
        velocityX: [-0.04, 0.04], velocityY: [0.02, 0.07], velocityZ: [-0.04, 0.04],
        accelerationY: -0.004,
        red: 220, green: 240, blue: 255,
        alpha: [150, 200], alphaChange: -4,
        size: [0.05, 0.09],
        life: [25, 40],
      }, { mode: "stream", rate: 6, shape: "disc", extent: [1.2, 0, 1.2], prewarm: 40 }, 300, { texture: "spark", blend: "add" }),
      layer("Mist", {
        startY: 0.4,
        velocityX: [-0.006, 0.006], velocityY: [0.002, 0.008], velocityZ: [-0.006, 0.006],
        red: [170, 190], green: [200, 215], blue: [225, 240],
        roll: [0, 360], rollChange: [-0.5, 0.5],
        alpha: [45, 70], alphaChange: -0.35,
        size: [1.2, 1.8], sizeMultiplier: 1.006,
        life: [120, 160],
      }, { mode: "stream", rate: 1, shape: "disc", extent: [1.5, 0, 1.5], prewarm: 160 }, 200, { texture: "smoke", blend: "alpha" }),
    ]),
  ];
})();
