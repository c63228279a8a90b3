#!/usr/bin/env node
// Plays the browser build in headless Chromium: the page loads and shows its first frame, a play script wins
// the first level, the player's progress is still there after a reload, and the page is photographed at a
// desktop and a phone size. Prints the figures of the run.
//   node browser_test.js BUILD_WEB_DIR [SCREENSHOT_DIR]
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const build = path.resolve(process.argv[2] || 'build-web');
const shots = path.resolve(process.argv[3] || path.join(build, 'shots'));
const here = __dirname;

function findChromium() {
  if (process.env.SB_CHROMIUM) return process.env.SB_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no Chromium on the PATH (set SB_CHROMIUM)');
}

function startServer(root) {
  return new Promise((resolve, reject) => {
    const port = 20000 + (process.pid % 20000);
    const server = spawn(process.execPath, [path.join(root, 'serve.js'), root, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => { if (/Starblocks is at/.test(d.toString())) resolve({ server, url: `http://127.0.0.1:${port}/` }); });
    server.on('exit', (code) => reject(new Error('the page server stopped: ' + code)));
  });
}

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
}

async function openPage(browser, url, viewport, log) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => { log.push(m.text()); if (process.env.SB_WEB_VERBOSE) console.log('  page: ' + m.text()); });
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  fs.mkdirSync(path.join(build, 'test-scripts'), { recursive: true });
  fs.copyFileSync(path.join(here, 'win_level1.txt'), path.join(build, 'test-scripts', 'win_level1.txt'));
  const { server, url } = await startServer(build);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sb-chromium-'));
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile, args });
  const figures = {};
  try {
    const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };

    // 1. A new player wins the first level by a play script; the result is written to the browser's storage.
    let log = [];
    const t0 = Date.now();
    let page = await openPage(browser, url + 'index.html?play-as=Mia&verbose&stats&script=test-scripts/win_level1.txt', desktop, log);
    await page.waitForFunction('Module.sbFirstFrameMs !== undefined', { timeout: 60000 });
    figures.firstFrameMs = await page.evaluate('Module.sbFirstFrameMs');
    figures.pageLoadToFirstFrameMs = Date.now() - t0;
    await page.waitForFunction('Module.sbEnded === true', { timeout: 120000 });
    await page.waitForFunction('Module.sbSaved > 0', { timeout: 20000 }).catch(() => {});
    await page.screenshot({ path: path.join(shots, 'desktop-won.png') });
    const stats = log.find((l) => l.startsWith('stats:')) || '';
    check(/levels_won=1 levels_failed=0/.test(stats), 'the play script wins the first level (' + stats + ')');
    check(log.some((l) => l.includes('Level chosen: level1.dat')), 'a new player starts at the first level');
    check(!log.some((l) => /page error|shader did not compile|WebGL/.test(l)), 'no page error and no shader error');
    if (failures) console.log(log.join('\n'));
    await page.close();

    // 2. After a reload the same player goes on with the next level: the progress was kept.
    log = [];
    page = await openPage(browser, url + 'index.html?play-as=Mia&verbose', desktop, log);
    await page.waitForFunction('Module.sbFirstFrameMs !== undefined', { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 1500));
    check(log.some((l) => l.includes('Level chosen: level2.dat')), 'after a reload the player goes on with level 2');
    await page.screenshot({ path: path.join(shots, 'desktop-level2.png') });
    await page.close();

    // 3. The autoplayer's two levels: the frame times of the page.
    log = [];
    page = await openPage(browser, url + 'index.html?play-as=Auto&autoplay=2&stats&seed=3', desktop, log);
    await page.waitForFunction('Module.sbEnded === true', { timeout: 180000 });
    const auto = log.find((l) => l.startsWith('stats:')) || '';
    check(/levels_won=\d+/.test(auto), 'the autoplayer plays two levels (' + auto + ')');
    figures.autoplay = auto;
    figures.wasmHeapMb = await page.evaluate('Module.HEAP8.length / 1048576');
    const metrics = await page.metrics();
    figures.jsHeapMb = metrics.JSHeapUsedSize / 1048576;
    await page.close();

    // 4. A phone held upright.
    log = [];
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    page = await openPage(browser, url + 'index.html?play-as=Pia', phone, log);
    await page.waitForFunction('Module.sbFirstFrameMs !== undefined', { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 2500));
    await page.screenshot({ path: path.join(shots, 'phone.png') });
    check(!log.some((l) => /page error/.test(l)), 'the phone-sized page runs without a page error');
    await page.close();
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log('figures: ' + JSON.stringify(figures));
  console.log(failures ? failures + ' failed' : 'all passed');
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.log('FAIL ' + (e && e.stack || e));
  process.exit(1);
});
