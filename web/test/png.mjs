// Reads 8-bit PNG files (grey, RGB, RGBA, grey+alpha; not interlaced) into RGBA pixels, and
// compares two pictures of the same size.
import zlib from "node:zlib";

export function decodePng(buf) {
    if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
    let pos = 8, width = 0, height = 0, type = 0, depth = 0, interlace = 0;
    const idat = [];
    while (pos < buf.length) {
        const len = buf.readUInt32BE(pos);
        const kind = buf.toString("ascii", pos + 4, pos + 8);
        const data = buf.subarray(pos + 8, pos + 8 + len);
        if (kind === "IHDR") {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            depth = data[8];
            type = data[9];
            interlace = data[12];
        } else if (kind === "IDAT") idat.push(data);
        else if (kind === "IEND") break;
        pos += 12 + len;
    }
    const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
    if (depth !== 8 || !channels || interlace) throw new Error(`PNG form not read here (type ${type}, depth ${depth})`);
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const px = Buffer.alloc(width * height * 4);
    let prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
            let v = line[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            cur[i] = v & 255;
        }
        for (let x = 0; x < width; x++) {
            const o = (y * width + x) * 4, s = x * channels;
            if (channels <= 2) {
                px[o] = px[o + 1] = px[o + 2] = cur[s];
                px[o + 3] = channels === 2 ? cur[s + 1] : 255;
            } else {
                px[o] = cur[s];
                px[o + 1] = cur[s + 1];
                px[o + 2] = cur[s + 2];
                px[o + 3] = channels === 4 ? cur[s + 3] : 255;
            }
        }
        [prev, cur] = [cur, prev];
    }
    return { width, height, px };
}

// Mean absolute difference of the colour channels (0..255) and the share of pixels where some
// channel differs by more than `far`.
export function comparePictures(a, b, far = 64) {
    if (a.width !== b.width || a.height !== b.height)
        return { sameSize: false, mean: 255, farShare: 1 };
    let sum = 0, farCount = 0;
    const n = a.width * a.height;
    for (let i = 0; i < n; i++) {
        let worst = 0;
        for (let c = 0; c < 3; c++) {
            const d = Math.abs(a.px[i * 4 + c] - b.px[i * 4 + c]);
            sum += d;
            if (d > worst) worst = d;
        }
        if (worst > far) farCount++;
    }
    return { sameSize: true, mean: sum / (n * 3), farShare: farCount / n };
}
