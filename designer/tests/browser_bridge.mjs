// The browser side of the page tests' driver (page_driver.py): puppeteer-core launches Debian's Chromium
// (DevTools protocol) or Firefox ESR (WebDriver BiDi) headless and carries out the driver's requests, one JSON
// object a line on standard input, each answered by one line on standard output:
//   {"id": 1, "op": "launch", "browser": "chromium" | "firefox", "executable": PATH, "args": [...], "width": W, "height": H}
//   {"id": 2, "op": "open", "url": URL}                    -> {"page": N}
//   {"id": 3, "op": "evaluate", "page": N, "expression": JS} -> {"value": JSON value (promises awaited)}
//   {"id": 4, "op": "messages", "page": N}                 -> {"messages": [[level, text], ...]}
//   {"id": 5, "op": "setFiles", "page": N, "selector": CSS, "files": [PATH, ...]}
//   {"id": 6, "op": "screenshot", "page": N, "path": PNG}
//   {"id": 7, "op": "close"}
// An answer carries the request's id and either its result or {"error": text}.
import readline from "node:readline";
import puppeteer from "puppeteer-core";

let browser = null;
let viewport = null;
const pages = [];

function Reply(id, result) {
  process.stdout.write(JSON.stringify(Object.assign({ id: id }, result)) + "\n");
}

async function Launch(request) {
  viewport = { width: request.width, height: request.height };
  const options = {
    browser: request.browser === "firefox" ? "firefox" : "chrome",
    executablePath: request.executable,
    headless: true,
    args: request.args || [],
    defaultViewport: viewport,
    protocolTimeout: 600000,
  };
  if (request.browser === "firefox") {
    // WebGL on Mesa's software rasteriser: headless Firefox offers none through GLX, and blocks the
    // rasteriser unless forced.
    options.extraPrefsFirefox = { "webgl.force-enabled": true };
    options.env = Object.assign({}, process.env, { MOZ_WEBGL_FORCE_EGL: "1" });
  }
  browser = await puppeteer.launch(options);
  return { version: await browser.version() };
}

async function Open(request) {
  const page = await browser.newPage();
  const messages = [];
  page.on("console", (message) => messages.push([message.type(), message.text()]));
  page.on("pageerror", (error) => messages.push(["error", String(error && error.message ? error.message : error)]));
  await page.setViewport(viewport);
  await page.goto(request.url, { waitUntil: "load", timeout: 120000 });
  pages.push({ page: page, messages: messages });
  return { page: pages.length - 1 };
}

const operations = {
  launch: Launch,
  open: Open,
  async evaluate(request) {
    const value = await pages[request.page].page.evaluate(request.expression);
    return { value: value === undefined ? null : value };
  },
  async messages(request) {
    return { messages: pages[request.page].messages };
  },
  async setFiles(request) {
    const input = await pages[request.page].page.$(request.selector);
    if (!input) throw new Error("no element " + request.selector);
    await input.uploadFile(...request.files);
    return {};
  },
  async screenshot(request) {
    await pages[request.page].page.screenshot({ path: request.path });
    return {};
  },
  async close() {
    if (browser) await browser.close();
    browser = null;
    return {};
  },
};

const lines = readline.createInterface({ input: process.stdin });
// One request at a time, in order.
let queue = Promise.resolve();
lines.on("line", (line) => {
  queue = queue.then(async () => {
    let request;
    try {
      request = JSON.parse(line);
      Reply(request.id, await operations[request.op](request));
    } catch (error) {
      Reply(request ? request.id : null, { error: String(error && error.stack ? error.stack : error) });
    }
    if (request && request.op === "close") process.exit(0);
  });
});
lines.on("close", () => queue.then(() => (browser ? browser.close() : null)).then(() => process.exit(0)));
