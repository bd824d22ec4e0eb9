// A small client of Chromium's DevTools protocol over --remote-debugging-pipe: the browser reads
// commands on its fd 3 and writes answers and events on its fd 4, each JSON text ending in a NUL.
import { spawn } from "node:child_process";

export class Browser {
    constructor(args) {
        this.proc = spawn("chromium", [...args, "--remote-debugging-pipe"], {
            stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
        });
        this.stderr = "";
        this.proc.stderr.on("data", (d) => { this.stderr = (this.stderr + d).slice(-20000); });
        this.nextId = 1;
        this.waiting = new Map();
        this.listeners = [];
        let buffer = Buffer.alloc(0);
        this.proc.stdio[4].on("data", (chunk) => {
            buffer = Buffer.concat([buffer, chunk]);
            let end;
            while ((end = buffer.indexOf(0)) >= 0) {
                const msg = JSON.parse(buffer.subarray(0, end).toString("utf8"));
                buffer = buffer.subarray(end + 1);
                this.receive(msg);
            }
        });
        this.exited = new Promise((resolve) => this.proc.on("exit", resolve));
    }
    receive(msg) {
        if (msg.id !== undefined && this.waiting.has(msg.id)) {
            const { resolve, reject, method } = this.waiting.get(msg.id);
            this.waiting.delete(msg.id);
            if (msg.error) reject(new Error(method + ": " + JSON.stringify(msg.error)));
            else resolve(msg.result);
        } else if (msg.method) {
            for (const l of this.listeners) l(msg);
        }
    }
    send(method, params = {}, sessionId = undefined) {
        const id = this.nextId++;
        const msg = { id, method, params };
        if (sessionId) msg.sessionId = sessionId;
        this.proc.stdio[3].write(JSON.stringify(msg) + "\0");
        // A command that never gets its answer (a closed tab, a frozen page) fails after a minute,
        // named, instead of holding the test for ever.
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                if (!this.waiting.has(id)) return;
                this.waiting.delete(id);
                reject(new Error(method + ": no answer in 60 s"));
            }, 60000);
            const done = (f) => (v) => { clearTimeout(timer); f(v); };
            this.waiting.set(id, { resolve: done(resolve), reject: done(reject), method });
        });
    }
    on(listener) { this.listeners.push(listener); }
    async close() {
        try { await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]); } catch (e) {}
        this.proc.kill();
        await this.exited;
    }
}

// One page (tab) of the browser, with its own session.
export class Page {
    static async open(browser, width, height) {
        const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
        const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
        const page = new Page(browser, sessionId);
        page.console = [];
        browser.on((msg) => {
            if (msg.sessionId !== sessionId) return;
            if (msg.method === "Runtime.consoleAPICalled")
                page.console.push(msg.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
            if (msg.method === "Runtime.exceptionThrown")
                page.console.push("exception: " + JSON.stringify(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
        });
        await page.send("Runtime.enable");
        await page.send("Page.enable");
        await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
        return page;
    }
    constructor(browser, sessionId) { this.browser = browser; this.sessionId = sessionId; }
    send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }
    async evaluate(expression) {
        const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
        if (r.exceptionDetails) throw new Error("evaluate " + expression + ": " + JSON.stringify(r.exceptionDetails));
        return r.result.value;
    }
    async navigate(url) { await this.send("Page.navigate", { url }); }
    async reload() { await this.send("Page.reload", { ignoreCache: true }); }
    /// A press held for a few frames, as a finger's tap, then the release.
    async click(x, y, holdMs = 100) {
        await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y, button: "none", buttons: 0 });
        await this.send("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button: "left", buttons: 1, clickCount: 1 });
        await new Promise((r) => setTimeout(r, holdMs));
        await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button: "left", buttons: 0, clickCount: 1 });
    }
    async key(key, code, keyCode) {
        for (const type of ["keyDown", "keyUp"])
            await this.send("Input.dispatchKeyEvent", { type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
    }
    async screenshot() {
        const { data } = await this.send("Page.captureScreenshot", { format: "png" });
        return Buffer.from(data, "base64");
    }
}
