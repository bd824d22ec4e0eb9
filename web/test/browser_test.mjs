// The web build in headless Chromium, played through real mouse and key events as a player would:
// the title (compared with the desktop's picture of the same frame, also at a second window
// size), a tap to the map, level 1 from its start dialog through the new-player guide, the back
// key, every pair to the results, then a reload that keeps the progress.
//
//   node web/test/browser_test.mjs PAGE_FOLDER DESKTOP_PROGRAM OUT_FOLDER
// Exit status 0 when every step held; the pictures and the page's console are left in OUT_FOLDER.
import { Browser, Page } from "./cdp.mjs";
import { decodePng, comparePictures } from "./png.mjs";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const [pageDir, desktop, outDir] = process.argv.slice(2);
if (!outDir) {
    console.error("usage: node browser_test.mjs PAGE_FOLDER DESKTOP_PROGRAM OUT_FOLDER");
    process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const here = path.dirname(new URL(import.meta.url).pathname);
const CLOCK = 1700000000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
const check = (ok, what) => {
    console.log((ok ? "ok    " : "FAILED ") + what);
    if (!ok) failures++;
    return ok;
};

// The page's own server on a free port.
const server = spawn("python3", [path.join(here, "..", "serve.py"), pageDir, "--port", "0", "--quiet"], {
    stdio: ["ignore", "pipe", "inherit"],
});
const address = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
        const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
        if (m) resolve(m[0]);
    });
    server.on("exit", () => reject(new Error("the page's server did not start")));
});

// The development server for the daily bonus's time and the online level fetch, on another port:
// the page's fetch crosses origins to reach it.
const devLog = [];
const dev = spawn("python3", [path.join(here, "..", "..", "tools", "devserver", "devserver.py"), "--port", "0",
    "--levels", path.join(path.dirname(desktop), "..", "res-raw", "game.json")], { stdio: ["ignore", "pipe", "pipe"] });
dev.stderr.on("data", (d) => devLog.push(String(d)));
const devAddress = await new Promise((resolve, reject) => {
    dev.stdout.on("data", (d) => {
        const m = /http:\/\/127\.0\.0\.1:\d+/.exec(String(d));
        if (m) resolve(m[0]);
    });
    dev.on("exit", () => reject(new Error("the development server did not start")));
});

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tarnwick-chromium-"));
const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--autoplay-policy=no-user-gesture-required", "about:blank"];
if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox"); // Chromium's sandbox refuses root
const browser = new Browser(flags);
const W = 640, H = 960;
let page;

const probe = async () => JSON.parse(await page.evaluate(
    "typeof Module !== 'undefined' && Module._tarnwick_web_probe ? UTF8ToString(Module._tarnwick_web_probe()) : '{}'"));
async function waitFor(what, done, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
        let p = {};
        try { p = await probe(); } catch (e) {} // between documents during a reload
        if (done(p)) return p;
        if (Date.now() > end) {
            check(false, `${what} (last seen: ${JSON.stringify(p)})`);
            return null;
        }
        await sleep(100);
    }
}
async function tapAll(taps, gap = 120) {
    for (const [x, y] of taps) {
        await page.click(x, y);
        await sleep(gap);
    }
}

// The desktop's picture of the same frames: a headless run of the desktop program.
function desktopShot(name, frame, size, replay, lang = "en") {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "tarnwick-desktop-"));
    const file = path.join(outDir, `desktop-${name}.png`);
    const args = ["--headless", "--size", size, "--clock", String(CLOCK), "--lang", lang, "--data-dir", data,
        "--screenshot-at", `${frame}:${file}`];
    if (replay) {
        const script = path.join(data, "taps.txt");
        fs.writeFileSync(script, replay);
        args.push("--replay", script);
    }
    const r = spawnSync(desktop, args, { stdio: "inherit" });
    fs.rmSync(data, { recursive: true, force: true });
    return r.status === 0 ? file : null;
}
async function compareWithDesktop(name, frame, size, replay, lang) {
    const web = path.join(outDir, `web-${name}.png`);
    fs.writeFileSync(web, await page.screenshot());
    const other = desktopShot(name, frame, size, replay, lang);
    if (!check(other !== null, `the desktop draws ${name} at frame ${frame}`)) return;
    const d = comparePictures(decodePng(fs.readFileSync(web)), decodePng(fs.readFileSync(other)));
    // A few frames of drift in moving parts (clouds, blinking text) are allowed; a wrong layout is not.
    check(d.sameSize && d.mean < 4 && d.farShare < 0.03,
        `${name} looks like the desktop's (mean difference ${d.mean.toFixed(2)}, ${(d.farShare * 100).toFixed(2)}% far apart)`);
}

try {
    // A landscape window first: the canvas takes the window's size and the game fits its screen to
    // it as the desktop does at that size; then the window changes and the canvas follows.
    page = await Page.open(browser, 900, 700);
    await page.navigate(`${address}index.html?clock=${CLOCK}&lang=en`);
    let p = await waitFor("the title appears in a 900x700 window", (p) => p.screen === "title" && p.frame >= 400, 90);
    if (p) await compareWithDesktop("title-900x700", p.frame, "900x700");
    await page.send("Emulation.setDeviceMetricsOverride", { width: W, height: H, deviceScaleFactor: 1, mobile: false });
    await sleep(500);
    const canvas = await page.evaluate("[Module.canvas.width, Module.canvas.height]");
    check(canvas[0] === W && canvas[1] === H, `the canvas follows the window to ${W}x${H} (${canvas.join("x")})`);

    // The page's query sets the language: the Chinese title, its system-font text included.
    await page.navigate(`${address}index.html?clock=${CLOCK}&lang=zh`);
    await sleep(500);
    p = await waitFor("the Chinese title appears", (p) => p.screen === "title" && p.frame >= 400, 90);
    if (p) await compareWithDesktop("title-zh", p.frame, `${W}x${H}`, null, "zh");
    // A hidden page is the game in the background: its frames stop until the page shows again.
    const setHidden = (hidden) => page.evaluate(`Object.defineProperty(document, "hidden", { configurable: true, get: () => ${hidden} });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "${hidden ? "hidden" : "visible"}" });
        document.dispatchEvent(new Event("visibilitychange")); 0`);
    await setHidden(true);
    await sleep(300);
    const hiddenFrom = (await probe()).frame;
    await sleep(700);
    const hiddenTo = (await probe()).frame;
    await setHidden(false);
    await sleep(700);
    const shownTo = (await probe()).frame;
    check(hiddenTo === hiddenFrom && shownTo > hiddenTo,
        `a hidden page stops the game's frames and a shown one goes on (${hiddenFrom}, ${hiddenTo}, ${shownTo})`);
    const audio = await page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
    check(audio === "running", `the page's sound runs (audio context ${audio})`);

    await page.navigate(`${address}index.html?clock=${CLOCK}&lang=en`);
    await sleep(500);
    p = await waitFor("the title appears", (p) => p.screen === "title" && p.frame >= 400, 90);
    if (p) {
        await compareWithDesktop("title", p.frame, `${W}x${H}`);
        p = await probe();
        const tapFrame = p.frame;
        await tapAll(p.taps);
        p = await waitFor("a tap on the title opens the map", (p) => p.screen === "map", 30);
        if (p) {
            await sleep(1500);
            p = await probe();
            await compareWithDesktop("map", p.frame, `${W}x${H}`,
                `clock ${CLOCK}\n${tapFrame} began 0 320 480\n${tapFrame + 1} ended 0 320 480\n`);
            await tapAll(p.taps);
            p = await waitFor("level 1 opens its start dialog", (p) => p.screen === "start" && p.taps.length > 0, 30);
        }
        if (p) {
            await sleep(600);
            await tapAll((await probe()).taps);
            p = await waitFor("play opens the board", (p) => p.screen === "board", 30);
        }
        if (p) {
            // The guide, then every pair, with the back key once the guide is done.
            let backed = false, taps = 0;
            const end = Date.now() + 240 * 1000;
            while (Date.now() < end) {
                p = await probe();
                if (p.screen === "results") break;
                if (p.screen === "board" && !backed && p.taps.length === 2) {
                    // The back key asks the host to exit; a page cannot close, so the level goes on.
                    await page.key("Escape", "Escape", 27);
                    await sleep(300);
                    backed = true;
                    check(page.console.some((l) => l.includes("GoogleExitGame")) && (await probe()).screen === "board",
                        "Escape is the back key: the host is asked to exit and the level goes on");
                    continue;
                }
                if (p.taps.length > 0) {
                    await tapAll(p.taps);
                    taps += p.taps.length;
                    await sleep(700); // the removal or the guide's next step
                } else {
                    await sleep(200);
                }
            }
            check(p.screen === "results", `the level is played to its results by ${taps} taps`);
            fs.writeFileSync(path.join(outDir, "web-results.png"), await page.screenshot());
        }
        // The win is stored before the page goes: wait for the copy to IndexedDB, then reload.
        await waitFor("the save reaches IndexedDB",
            (p) => p.stars1 >= 1, 10);
        const synced = await page.evaluate("new Promise((resolve) => { const t0 = Date.now(); (function poll() { const s = Module.tarnwickSync; if ((s && !s.busy && s.done > 0) || Date.now() - t0 > 10000) resolve(s ? s.done : -1); else setTimeout(poll, 50); })(); })");
        check(synced > 0, `the save was copied to IndexedDB (${synced} copies)`);
        await page.reload();
        await sleep(1000);
        p = await waitFor("the reloaded page shows the title", (p) => p.screen === "title", 90);
        if (p) {
            check(p.stars1 >= 1 && p.level2Open, `the reloaded game keeps level 1's stars (${p.stars1}) and level 2 open`);
            await sleep(500);
            await tapAll((await probe()).taps);
            if (await waitFor("the reloaded game's map", (p) => p.screen === "map", 30)) {
                await sleep(1500);
                fs.writeFileSync(path.join(outDir, "web-map-after-reload.png"), await page.screenshot());
            }
            // A reload in the middle of storing saves: one whole save is there afterwards, never a
            // broken or lost one.
            const saves = await page.evaluate("Module._tarnwick_web_probe_save(20)");
            await page.reload();
            await sleep(1000);
            p = await waitFor("the page reloaded during saving shows the title", (p) => p.screen === "title", 90);
            if (p)
                check(saves === 20 && p.saveReadable && p.stars1 >= 1 && p.probeSave >= 0 && p.probeSave <= 20,
                    `a reload while saving keeps a whole save (save ${p.probeSave} of ${saves} landed, stars ${p.stars1})`);

            // With the development server: the map asks it for the time (the daily bonus) and for
            // the level data through the browser's fetch.
            const server = encodeURIComponent(devAddress);
            await page.navigate(`${address}index.html?clock=${CLOCK}&lang=en&time-server=${server}&dev-server=${server}`);
            await sleep(500);
            p = await waitFor("the title with a development server", (p) => p.screen === "title" && p.taps.length > 0, 90);
            if (p) {
                await sleep(300);
                await tapAll(p.taps);
                await waitFor("its map", (p) => p.screen === "map", 30);
                const asked = await (async () => {
                    for (let i = 0; i < 100; i++) {
                        if (devLog.some((l) => l.includes("GET /apps/time.php"))) return true;
                        await sleep(100);
                    }
                    return false;
                })();
                await sleep(2500);
                fs.writeFileSync(path.join(outDir, "web-daily-bonus.png"), await page.screenshot());
                check(asked, "the daily bonus asks the development server for the time through fetch");
                const failed = page.console.filter((l) => /network error|refused by the browser|HTTP status/.test(l));
                check(failed.length === 0, "the page's requests are answered" + (failed.length ? ": " + failed.join(" | ") : ""));
            }
        }
    }
} catch (e) {
    check(false, "the test ran: " + e.stack);
} finally {
    if (page) fs.writeFileSync(path.join(outDir, "console.txt"), page.console.join("\n") + "\n");
    await browser.close();
    server.kill();
    dev.kill();
    fs.rmSync(profile, { recursive: true, force: true });
}
const errors = page ? page.console.filter((l) => l.startsWith("exception:") || /Aborted|RuntimeError/.test(l)) : [];
check(errors.length === 0, "the page threw no error" + (errors.length ? ": " + errors.join(" | ") : ""));
console.log(failures === 0 ? "browser test passed" : `browser test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
