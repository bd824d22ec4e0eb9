// What a phone player meets when opening the page, measured in headless Chromium:
//   - the bytes a first visit transfers, and the time to the game's first frame and to its
//     title screen on an emulated 9 Mbps / 85 ms connection (a fresh profile);
//   - the time to the first frame from the browser's cache (a second visit, same profile);
//   - the work of each frame (the page's animation-frame callbacks: the game's frame and its
//     copy to the canvas) on the board and on the map at 1170x2532 (390x844 at ratio 3), and at
//     640x960 with the CPU slowed four times: median, 95th percentile and worst, and the frames
//     a second (a GPU's own work, in the browser's GPU process, is not in the frame work).
//
//   node web/bench/page_bench.mjs PAGE_FOLDER [--json FILE]
// Works with any build of the page: the title is told by the probe where the page has one, else
// by the game's start plus the logo's seconds.
import { Browser, Page } from "../test/cdp.mjs";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const args = process.argv.slice(2);
const pageDir = args[0];
if (!pageDir) {
    console.error("usage: node web/bench/page_bench.mjs PAGE_FOLDER [--json FILE]");
    process.exit(2);
}
const jsonOut = args.includes("--json") ? args[args.indexOf("--json") + 1] : null;
const here = path.dirname(new URL(import.meta.url).pathname);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const CLOCK = 1700000000;

const server = spawn("python3", [path.join(here, "..", "serve.py"), pageDir, "--port", "0", "--quiet"],
    { stdio: ["ignore", "pipe", "inherit"] });
const address = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
        const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
        if (m) resolve(m[0]);
    });
    server.on("exit", () => reject(new Error("the page's server did not start")));
});

const profiles = [];
function browser() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tarnwick-bench-"));
    profiles.push(profile);
    const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`, "about:blank"];
    if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
    return new Browser(flags);
}

// Every animation-frame callback's time, kept by the page from its first script on.
const FRAME_TIMER = `(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.tarnwickFrames = [];
    window.requestAnimationFrame = (cb) => raf((t) => {
        const s = performance.now();
        cb(t);
        window.tarnwickFrames.push([s, performance.now() - s]);
    });
})();`;

async function openPhone(b, width, height, ratio) {
    const page = await Page.open(b, width, height);
    await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: ratio, mobile: true });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await page.send("Network.enable");
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: FRAME_TIMER });
    page.bytes = 0;
    b.on((msg) => {
        if (msg.sessionId === page.sessionId && msg.method === "Network.loadingFinished") page.bytes += msg.params.encodedDataLength;
    });
    return page;
}
const probe = async (page) => {
    try {
        return JSON.parse(await page.evaluate(
            "typeof Module !== 'undefined' && Module._tarnwick_web_probe ? UTF8ToString(Module._tarnwick_web_probe()) : '{}'"));
    } catch (e) {
        return {};
    }
};
// From navigation: the first game frame (the first frame callback once the game runs) and the title.
async function load(page, url, seconds = 120) {
    const t0 = Date.now();
    await page.navigate(url);
    let first = null, title = null;
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end && (first === null || title === null)) {
        const r = await page.evaluate(`(() => {
            const f = window.tarnwickFrames || [];
            return { frames: f.length, firstAt: f.length ? f[0][0] : null, now: performance.now(),
                     runs: typeof Module !== 'undefined' && !!Module.calledRun };
        })()`).catch(() => null);
        if (r && first === null && r.frames > 0 && r.runs) first = r.firstAt;
        if (first !== null && title === null) {
            const p = await probe(page);
            if (p.screen === "title") title = r ? r.now : null;
            else if (p.screen === undefined && r && r.now - first > 3600) title = first + 3600; // no probe: the logo's 3.5 s
        }
        await sleep(50);
    }
    void t0;
    return { firstFrame: first, title };
}
function stats(frames) {
    const d = frames.map((f) => f[1]).sort((a, b) => a - b);
    const at = (q) => d[Math.min(d.length - 1, Math.floor(q * d.length))];
    return { frames: d.length, median: at(0.5), p95: at(0.95), worst: d[d.length - 1] };
}
async function frameWork(page, seconds) {
    await page.evaluate("window.tarnwickFrames = []; 0");
    await sleep(seconds * 1000);
    const s = stats(await page.evaluate("window.tarnwickFrames"));
    s.fps = s.frames / seconds;
    return s;
}
async function touch(page, x, y) {
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
    await sleep(100);
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

const result = {};
try {
    // A first visit on a phone's connection, then a second from the cache.
    let b = browser();
    let page = await openPhone(b, 390, 844, 3);
    await page.send("Network.emulateNetworkConditions",
        { offline: false, latency: 85, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    const first = await load(page, `${address}index.html?clock=${CLOCK}`);
    await sleep(1000);
    result.firstVisit = { bytes: page.bytes, firstFrameMs: first.firstFrame, titleMs: first.title };
    await page.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    page.bytes = 0;
    const again = await load(page, `${address}index.html?clock=${CLOCK}`);
    result.cachedVisit = { bytes: page.bytes, firstFrameMs: again.firstFrame, titleMs: again.title };

    // The map: a touch on the title.
    await touch(page, 195, 600);
    await sleep(2500);
    result.map1170x2532 = await frameWork(page, 4);
    // The board of level 1.
    await page.navigate(`${address}index.html?clock=${CLOCK}&level=1`);
    await sleep(8000);
    result.board1170x2532 = await frameWork(page, 4);
    await b.close();

    // A smaller phone with a slow CPU.
    b = browser();
    page = await openPhone(b, 640, 960, 1);
    await page.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.navigate(`${address}index.html?clock=${CLOCK}&level=1`);
    await sleep(15000);
    result.board640x960cpu4 = await frameWork(page, 4);
    await page.navigate(`${address}index.html?clock=${CLOCK}`);
    await sleep(15000);
    await touch(page, 320, 700);
    await sleep(3000);
    result.map640x960cpu4 = await frameWork(page, 4);
    await b.close();
} finally {
    server.kill();
    for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
}
const ms = (v) => (v === null || v === undefined ? "-" : v.toFixed(1) + " ms");
console.log(`first visit (9 Mbps, 85 ms): ${(result.firstVisit.bytes / 1048576).toFixed(2)} MiB transferred, first frame ${ms(result.firstVisit.firstFrameMs)}, title ${ms(result.firstVisit.titleMs)}`);
console.log(`second visit (cache): ${(result.cachedVisit.bytes / 1048576).toFixed(2)} MiB transferred, first frame ${ms(result.cachedVisit.firstFrameMs)}, title ${ms(result.cachedVisit.titleMs)}`);
for (const k of ["map1170x2532", "board1170x2532", "map640x960cpu4", "board640x960cpu4"]) {
    const s = result[k];
    console.log(`frame work ${k}: median ${ms(s.median)}, p95 ${ms(s.p95)}, worst ${ms(s.worst)} (${s.fps.toFixed(1)} frames a second)`);
}
if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(result, null, 2) + "\n");
