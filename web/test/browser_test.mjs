// The web build in headless Chromium as a phone player meets it: touch input only, the browser's
// normal autoplay rule, a fresh profile. At 390x844 with ratio 3: the title (compared with the
// desktop's picture at the same pixel size), a touch to the map, level 1 from its start dialog
// through the new-player guide and every pair to the results, the sound running after the first
// touch, a turn to landscape and back in the middle of the level, the progress kept after a
// reload, two tabs that cannot lose a star, an offline reload from the service worker's copy and
// no installability error. At the other sizes: the title and the map.
//
//   node web/test/browser_test.mjs PAGE_FOLDER DESKTOP_PROGRAM OUT_FOLDER
// PAGE_FOLDER is the test build of the page (build-web/web/test-page: the probe's exports).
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

// A server of the page on a free port (started again for the offline check's "back online").
function startServer(port = 0) {
    const proc = spawn("python3", [path.join(here, "..", "serve.py"), pageDir, "--port", String(port), "--quiet"], {
        stdio: ["ignore", "pipe", "inherit"],
    });
    const address = new Promise((resolve, reject) => {
        proc.stdout.on("data", (d) => {
            const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
            if (m) resolve(m[0]);
        });
        proc.on("exit", () => reject(new Error("the page's server did not start")));
    });
    return { proc, address };
}
let server = startServer();
const address = await server.address;

// The phones and the tablet: CSS size and device pixel ratio.
const MAIN = { name: "390x844@3", width: 390, height: 844, ratio: 3 };
const OTHERS = [
    { name: "412x915@2.6", width: 412, height: 915, ratio: 2.6, lang: "zh" }, // the Chinese title too
    { name: "820x1180@2", width: 820, height: 1180, ratio: 2 },
    { name: "844x390@3", width: 844, height: 390, ratio: 3 },
];
const profiles = [];
function phoneBrowser() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tarnwick-chromium-"));
    profiles.push(profile);
    // The normal rule: sound starts only after a gesture that counts.
    const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
        "--autoplay-policy=document-user-activation-required", "about:blank"];
    if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox"); // Chromium's sandbox refuses root
    return new Browser(flags);
}
async function emulate(page, phone) {
    await page.send("Emulation.setDeviceMetricsOverride", {
        width: phone.width, height: phone.height, deviceScaleFactor: phone.ratio, mobile: true,
        screenOrientation: phone.width > phone.height ? { type: "landscapePrimary", angle: 90 } : { type: "portraitPrimary", angle: 0 },
    });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
}
async function openPhone(browser, phone) {
    const page = await Page.open(browser, phone.width, phone.height);
    await emulate(page, phone);
    return page;
}

const probe = async (page) => JSON.parse(await page.evaluate(
    "typeof Module !== 'undefined' && Module._tarnwick_web_probe ? UTF8ToString(Module._tarnwick_web_probe()) : '{}'"));
async function waitFor(page, what, done, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
        let p = {};
        try { p = await probe(page); } catch (e) {} // between documents during a reload
        if (done(p)) return p;
        if (Date.now() > end) {
            check(false, `${what} (last seen: ${JSON.stringify(p)})`);
            return null;
        }
        await sleep(100);
    }
}
// A finger's tap: down, held a few frames, up (no mouse event at all).
async function touch(page, x, y, holdMs = 100) {
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
    await sleep(holdMs);
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}
async function tapAll(page, taps, gap = 120) {
    for (const [x, y] of taps) {
        await touch(page, x, y);
        await sleep(gap);
    }
}
const soundState = (page) => page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
const canvasPixels = (page) => page.evaluate("[Module.canvas.width, Module.canvas.height]");
const shot = async (page, name) => {
    const file = path.join(outDir, `web-${name}.png`);
    fs.writeFileSync(file, await page.screenshot());
    return file;
};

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
async function compareWithDesktop(page, name, frame, replay, lang) {
    const web = await shot(page, name);
    const [w, h] = await canvasPixels(page);
    const other = desktopShot(name, frame, `${w}x${h}`, replay, lang);
    if (!check(other !== null, `the desktop draws ${name} at frame ${frame}`)) return;
    const d = comparePictures(decodePng(fs.readFileSync(web)), decodePng(fs.readFileSync(other)));
    // A few frames of drift in moving parts (clouds, blinking text) are allowed; a wrong layout is not.
    check(d.sameSize && d.mean < 4 && d.farShare < 0.03,
        `${name} looks like the desktop's at ${w}x${h} (mean difference ${d.mean.toFixed(2)}, ${(d.farShare * 100).toFixed(2)}% far apart)`);
}
// A reload that is over once the new document runs (the old one answers the probe until it goes).
async function reloadPage(page) {
    await page.evaluate("window.tarnwickOldDocument = true; 0");
    await page.reload();
    const end = Date.now() + 30000;
    while (Date.now() < end) {
        try {
            if (await page.evaluate("window.tarnwickOldDocument !== true")) return;
        } catch (e) {} // between documents
        await sleep(100);
    }
}
const titleUrl = (lang) => `${address}index.html?clock=${CLOCK}&lang=${lang || "en"}`;
const consoles = [];

// The title at a size: the canvas at device pixels, the picture the desktop draws at those pixels.
async function titleAt(page, phone, lang) {
    await page.navigate(titleUrl(lang));
    const p = await waitFor(page, `the title appears at ${phone.name}`, (p) => p.screen === "title" && p.frame >= 400, 90);
    if (!p) return null;
    const [w, h] = await canvasPixels(page);
    const want = [Math.round(phone.width * phone.ratio), Math.round(phone.height * phone.ratio)];
    check(Math.abs(w - want[0]) <= 1 && Math.abs(h - want[1]) <= 1 && p.pixels[0] === w && p.pixels[1] === h,
        `at ${phone.name} the canvas and the game's frame are the device's ${want.join("x")} pixels (${w}x${h}, game ${p.pixels.join("x")})`);
    return p;
}

let browser = null;
try {
    // ---- the phone: 390x844 at ratio 3 ----
    browser = phoneBrowser();
    let page = await openPhone(browser, MAIN);
    let p = await titleAt(page, MAIN);
    if (p) {
        await compareWithDesktop(page, `title-${MAIN.name}`, p.frame);
        const before = await soundState(page);
        p = await probe(page);
        const tapFrame = p.frame;
        await tapAll(page, p.taps);
        p = await waitFor(page, "a touch on the title opens the map", (p) => p.screen === "map", 30);
        const after = await soundState(page);
        check(before !== "running" && after === "running",
            `the sound waits for a gesture and runs after the first touch (before ${before}, after ${after})`);
        if (p) {
            await sleep(1500);
            p = await probe(page);
            // The desktop's touch at the same design point as the web's (its centre).
            await compareWithDesktop(page, `map-${MAIN.name}`, p.frame,
                `clock ${CLOCK}\n${tapFrame} began 0 320 480\n${tapFrame + 1} ended 0 320 480\n`);
            // A second finger put down while the first is held is not a tap.
            const [lx, ly] = p.taps[0];
            await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 5, y: 5, id: 1 }] });
            await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 5, y: 5, id: 1 }, { x: lx, y: ly, id: 2 }] });
            await sleep(100);
            await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [{ x: 5, y: 5, id: 1 }] });
            await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
            await sleep(800);
            check((await probe(page)).screen === "map", "a second finger on level 1 opens nothing");
            await tapAll(page, p.taps);
            p = await waitFor(page, "level 1 opens its start dialog", (p) => p.screen === "start" && p.taps.length > 0, 30);
        }
        if (p) {
            await sleep(600);
            await shot(page, `start-${MAIN.name}`);
            await tapAll(page, (await probe(page)).taps);
            p = await waitFor(page, "play opens the board", (p) => p.screen === "board", 30);
        }
        if (p) {
            // The guide, then every pair; the back key once the guide is done; a turn to landscape
            // and back after a few pairs.
            let backed = false, turned = false, pairs = 0, taps = 0;
            const end = Date.now() + 240 * 1000;
            while (Date.now() < end) {
                p = await probe(page);
                if (p.screen === "results") break;
                if (p.screen === "board" && !backed && p.taps.length === 2) {
                    // The back key asks the host to exit; a page cannot close, so the level goes on.
                    await page.key("Escape", "Escape", 27);
                    await sleep(300);
                    backed = true;
                    check(page.console.some((l) => l.includes("GoogleExitGame")) && (await probe(page)).screen === "board",
                        "Escape is the back key: the host is asked to exit and the level goes on");
                    continue;
                }
                if (p.screen === "board" && backed && !turned && pairs >= 3) {
                    turned = true;
                    const portrait = await shot(page, `board-before-turn-${MAIN.name}`);
                    const L = { ...MAIN, width: MAIN.height, height: MAIN.width };
                    await emulate(page, L);
                    const q = await waitFor(page, "the turned phone's canvas and frame follow",
                        (q) => q.pixels && q.pixels[0] === L.width * L.ratio && q.pixels[1] === L.height * L.ratio, 10);
                    await sleep(400);
                    await shot(page, `board-turned-${L.name}`);
                    const turnShown = await page.evaluate("getComputedStyle(document.getElementById('turn')).display");
                    check(q && turnShown === "flex", `a phone turned sideways shows the "turn your phone" notice (${turnShown})`);
                    await emulate(page, MAIN);
                    const r = await waitFor(page, "the phone turned back gets its portrait frame again",
                        (r) => r.pixels && r.pixels[0] === 1170 && r.pixels[1] === 2532 && r.screen === "board", 10);
                    await sleep(400);
                    const back = await shot(page, `board-turned-back-${MAIN.name}`);
                    const d = comparePictures(decodePng(fs.readFileSync(portrait)), decodePng(fs.readFileSync(back)));
                    check(r && d.sameSize && d.farShare < 0.05,
                        `turned back, the board is laid out as before (${(d.farShare * 100).toFixed(2)}% far apart)`);
                    continue;
                }
                if (p.taps.length > 0) {
                    await tapAll(page, p.taps);
                    taps += p.taps.length;
                    if (p.screen === "board" && p.taps.length === 2) pairs++;
                    await sleep(700); // the removal or the guide's next step
                } else {
                    await sleep(200);
                }
            }
            check(p.screen === "results", `the level is played to its results by ${taps} touches`);
            await shot(page, `results-${MAIN.name}`);
        }
        // The win is stored before the page goes: wait for the copy to IndexedDB, then reload.
        await waitFor(page, "the save has level 1's stars", (p) => p.stars1 >= 1, 10);
        const synced = await page.evaluate("new Promise((resolve) => { const t0 = Date.now(); (function poll() { const s = Module.tarnwickSync; if ((s && !s.busy && s.done > 0) || Date.now() - t0 > 10000) resolve(s ? s.done : -1); else setTimeout(poll, 50); })(); })");
        check(synced > 0, `the save was copied to IndexedDB (${synced} copies)`);
        const stars = (await probe(page)).stars1;
        await reloadPage(page);
        p = await waitFor(page, "the reloaded page shows the title", (p) => p.screen === "title", 90);
        if (p) check(p.stars1 === stars && p.level2Open, `the reloaded game keeps level 1's stars (${p.stars1}) and level 2 open`);

        // ---- two tabs: the second says so and can take over; no star is lost ----
        const tabB = await openPhone(browser, MAIN);
        await tabB.navigate(titleUrl());
        await sleep(3000);
        const noticeB = await tabB.evaluate("getComputedStyle(document.getElementById('tabs')).display");
        const startedB = (await probe(tabB)).frame;
        await shot(tabB, `second-tab-${MAIN.name}`);
        check(noticeB === "flex" && !(startedB > 0),
            `a second tab says the game is open in another tab and does not start (${noticeB}, ${startedB})`);
        const [bx, by] = await tabB.evaluate("(() => { const r = document.getElementById('tabs-take').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()");
        await touch(tabB, bx, by);
        const pb = await waitFor(tabB, "the second tab takes over and starts", (q) => q.frame > 0 && q.stars1 !== undefined, 60);
        const noticeA = await page.evaluate("getComputedStyle(document.getElementById('tabs')).display");
        check(pb && pb.stars1 === stars && noticeA === "flex",
            `the tab taken over stops and says so; the new one has every star (${pb && pb.stars1}, first tab ${noticeA})`);
        // The first tab's game no longer writes: its own save calls change nothing stored.
        await page.evaluate("Module._tarnwick_web_probe_save(3)");
        await sleep(500);
        if (pb) {
            await waitFor(tabB, "the second tab's title", (q) => q.screen === "title" && q.taps.length > 0, 60);
            await tapAll(tabB, (await probe(tabB)).taps); // a save from the new owner (the map's visit)
            await waitFor(tabB, "the second tab's map", (q) => q.screen === "map", 30);
        }
        consoles.push(...tabB.console.map((l) => "tab B: " + l));
        await tabB.send("Page.close").catch(() => {});
        await tabB.evaluate("0").catch(() => {});
        await sleep(500);
        // Its lock is gone with the tab: a reload of the first plays again with the stars.
        await reloadPage(page);
        p = await waitFor(page, "the first tab, reloaded after the second closed, plays again", (p) => p.screen === "title", 90);
        if (p) check(p.stars1 === stars && p.probeSave === 0,
            `after both tabs, every star is there and the stopped tab wrote nothing (stars ${p.stars1}, stray save ${p.probeSave})`);

        // A hidden page is the game in the background: its frames stop until the page shows again,
        // and the sound (started by a touch on the reloaded page) runs again.
        await tapAll(page, (await probe(page)).taps);
        await waitFor(page, "the reloaded page's map", (p) => p.screen === "map", 30);
        const setHidden = (hidden) => page.evaluate(`Object.defineProperty(document, "hidden", { configurable: true, get: () => ${hidden} });
            Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "${hidden ? "hidden" : "visible"}" });
            document.dispatchEvent(new Event("visibilitychange")); 0`);
        await setHidden(true);
        await sleep(300);
        const hiddenFrom = (await probe(page)).frame;
        await sleep(700);
        const hiddenTo = (await probe(page)).frame;
        await setHidden(false);
        await sleep(700);
        const shownTo = (await probe(page)).frame;
        check(hiddenTo === hiddenFrom && shownTo > hiddenTo,
            `a hidden page stops the game's frames and a shown one goes on (${hiddenFrom}, ${hiddenTo}, ${shownTo})`);
        const back = await soundState(page);
        check(back === "running", `back from the background, the sound runs (${back})`);

        // A reload in the middle of storing saves: one whole save is there afterwards, never a
        // broken or lost one.
        const saves = await page.evaluate("Module._tarnwick_web_probe_save(20)");
        await reloadPage(page);
        p = await waitFor(page, "the page reloaded during saving shows the title", (p) => p.screen === "title", 90);
        if (p)
            check(saves === 20 && p.saveReadable && p.stars1 === stars && p.probeSave >= 0 && p.probeSave <= 20,
                `a reload while saving keeps a whole save (save ${p.probeSave} of ${saves} landed, stars ${p.stars1})`);

        // With the development server: the map asks it for the time (the daily bonus) and for the
        // level data through the browser's fetch (across origins).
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
        const devUrl = encodeURIComponent(devAddress);
        await page.navigate(`${titleUrl()}&time-server=${devUrl}&dev-server=${devUrl}`);
        await sleep(500);
        p = await waitFor(page, "the title with a development server", (p) => p.screen === "title" && p.taps.length > 0, 90);
        if (p) {
            await sleep(300);
            await tapAll(page, p.taps);
            await waitFor(page, "its map", (p) => p.screen === "map", 30);
            let asked = false;
            for (let i = 0; i < 100 && !asked; i++) {
                asked = devLog.some((l) => l.includes("GET /apps/time.php"));
                if (!asked) await sleep(100);
            }
            await sleep(2500);
            await shot(page, `daily-bonus-${MAIN.name}`);
            check(asked, "the daily bonus asks the development server for the time through fetch");
            const failed = page.console.filter((l) => /network error|refused by the browser|HTTP status/.test(l));
            check(failed.length === 0, "the page's requests are answered" + (failed.length ? ": " + failed.join(" | ") : ""));
        }
        dev.kill();

        // ---- installable, and offline from the service worker's copy ----
        const ready = await page.evaluate("navigator.serviceWorker ? navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller || 'ready') : 'none'");
        const { installabilityErrors } = await page.send("Page.getInstallabilityErrors");
        check(installabilityErrors.length === 0,
            `Chromium finds the page installable (${JSON.stringify(installabilityErrors)}; service worker ${ready})`);
        const manifest = await page.send("Page.getAppManifest");
        check(manifest.errors.length === 0 && /"orientation": "portrait"/.test(manifest.data || ""),
            `the manifest has no errors and asks for portrait (${JSON.stringify(manifest.errors)})`);
        server.proc.kill();
        await new Promise((r) => server.proc.once("exit", r));
        await reloadPage(page);
        p = await waitFor(page, "offline, a reload starts the game from the cache", (p) => p.screen === "title", 90);
        if (p) check(p.stars1 === stars, `the offline game has the save (${p.stars1} stars)`);
        await shot(page, `offline-title-${MAIN.name}`);
        server = startServer(Number(new URL(address).port));
        await server.address;
    }
    consoles.push(...page.console);
    await browser.close();
    browser = null;

    // ---- the other sizes, each in a fresh profile: the title and the map ----
    for (const phone of OTHERS) {
        browser = phoneBrowser();
        page = await openPhone(browser, phone);
        p = await titleAt(page, phone, phone.lang);
        if (p && phone.width > phone.height) {
            // A phone held sideways: the page asks to turn it; under the notice the game is drawn
            // at the landscape pixels all the same.
            await shot(page, `turn-notice-${phone.name}`);
            const shown = await page.evaluate("getComputedStyle(document.getElementById('turn')).display");
            check(shown === "flex", `a landscape phone shows the "turn your phone" notice (${shown})`);
            await page.evaluate("document.getElementById('turn').style.visibility = 'hidden'; 0");
        }
        if (p) {
            await compareWithDesktop(page, `title-${phone.name}${phone.lang ? "-" + phone.lang : ""}`, p.frame, null, phone.lang);
            await tapAll(page, p.taps);
            if (await waitFor(page, `a touch on the title opens the map at ${phone.name}`, (p) => p.screen === "map", 30)) {
                await sleep(1500);
                await shot(page, `map-${phone.name}`);
            }
        }
        consoles.push(...page.console.map((l) => `${phone.name}: ${l}`));
        await browser.close();
        browser = null;
    }
} catch (e) {
    check(false, "the test ran: " + e.stack);
} finally {
    fs.writeFileSync(path.join(outDir, "console.txt"), consoles.join("\n") + "\n");
    if (browser) await browser.close();
    server.proc.kill();
    for (const profile of profiles) fs.rmSync(profile, { recursive: true, force: true });
}
const errors = consoles.filter((l) => l.startsWith("exception:") || /Aborted|RuntimeError/.test(l));
check(errors.length === 0, "the page threw no error" + (errors.length ? ": " + errors.join(" | ") : ""));
console.log(failures === 0 ? "browser test passed" : `browser test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
