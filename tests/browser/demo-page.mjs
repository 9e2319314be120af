// Opens a rendered demo's index.html in headless Chromium and checks what a visitor gets: every
// card decoded at the size of its PNG file, and every player pointing at a WAV file of the demo
// whose length the browser can read. Prints each fault and exits non-zero when there is one.
// Usage: node demo-page.mjs DEMO_FOLDER/index.html

import { chromium } from 'playwright-core';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const pagePath = path.resolve(process.argv[2]);
const folder = path.dirname(pagePath);
const faults = [];

const pngSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

/** The width and height in the file's IHDR chunk, which must come first after the signature. */
function pngSize(file) {
    const bytes = readFileSync(file);
    if (bytes.length < 24 || !bytes.subarray(0, 8).equals(pngSignature) || bytes.toString('latin1', 12, 16) !== 'IHDR')
        return null;
    return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

/** The file a URL on the page names, or null when it lies outside the demo's folder. */
function fileInDemo(url) {
    if (!url.startsWith('file:'))
        return null;
    const file = fileURLToPath(url);
    return path.dirname(file) === folder ? file : null;
}

function countFiles(extension) {
    return readdirSync(folder).filter((name) => name.endsWith(extension)).length;
}

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
try {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(pagePath).href);

    const images = page.locator('img');
    const imageCount = await images.count();
    if (imageCount === 0 || imageCount !== countFiles('.png'))
        faults.push(`the page shows ${imageCount} images for ${countFiles('.png')} PNG files`);

    for (let i = 0; i < imageCount; ++i) {
        // The cards load lazily, as a visitor scrolls to them.
        await images.nth(i).scrollIntoViewIfNeeded();
        const image = await images.nth(i).evaluate(async (img) => {
            const decoded = await img.decode().then(() => true, () => false);
            return { src: img.src, decoded, complete: img.complete, width: img.naturalWidth, height: img.naturalHeight };
        });

        const file = fileInDemo(image.src);
        if (!file || !existsSync(file)) {
            faults.push(`image ${image.src}: no such file in ${folder}`);
            continue;
        }
        if (!image.decoded || !image.complete || image.width === 0) {
            faults.push(`image ${image.src}: the browser did not decode it`);
            continue;
        }
        const size = pngSize(file);
        if (!size)
            faults.push(`image ${image.src}: not a PNG file`);
        else if (image.width !== size.width || image.height !== size.height)
            faults.push(`image ${image.src}: decoded at ${image.width}x${image.height}, the file is ${size.width}x${size.height}`);
    }

    const players = page.locator('audio');
    const playerCount = await players.count();
    if (playerCount === 0 || playerCount !== countFiles('.wav'))
        faults.push(`the page has ${playerCount} players for ${countFiles('.wav')} WAV files`);

    for (let i = 0; i < playerCount; ++i) {
        // The players preload nothing; ask for the metadata as pressing play would.
        const player = await players.nth(i).evaluate((audio) => new Promise((resolve) => {
            // A src attribute wins over any <source> child; otherwise the last source's error is final.
            const lastSource = audio.querySelector('source:last-of-type');
            const urls = audio.hasAttribute('src') ? [audio.src] : [...audio.querySelectorAll('source')].map((source) => source.src);
            const report = (loaded) => resolve({ urls, loaded, duration: audio.duration });
            if (urls.length === 0)
                return report(false);
            audio.addEventListener('loadedmetadata', () => report(true), { once: true });
            (audio.hasAttribute('src') ? audio : lastSource).addEventListener('error', () => report(false), { once: true });
            audio.preload = 'metadata';
            audio.load();
        }));

        if (player.urls.length === 0) {
            faults.push(`player ${i + 1}: no source`);
            continue;
        }
        for (const url of player.urls) {
            const file = fileInDemo(url);
            if (!file || !existsSync(file))
                faults.push(`player ${i + 1}: ${url} is no file in ${folder}`);
        }
        if (!player.loaded || !(player.duration > 0))
            faults.push(`player ${i + 1}: the browser read no length from ${player.urls.join(', ')}`);
    }

    console.log(`${imageCount} images and ${playerCount} players on ${pagePath}`);
} finally {
    await browser.close();
}

for (const fault of faults)
    console.error(fault);
process.exit(faults.length === 0 ? 0 : 1);
