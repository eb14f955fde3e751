// What a level's frames cost in the browser against the native build, on the same level with
// the same input: level 0 from its start, fixed frame time, the walker led up the course with
// the up arrow. The browser's simulation is compared with the native windowed run, its drawing
// (SwiftShader here) is only reported. Also the page's first frame.
//   tools/web.sh && cmake --build build --target pawtrail && node bench/web/frame_cost.mjs
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launch } from '../../tests/web/browser.mjs';
import { serve } from '../../tests/web/serve.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const frames = 1500;
const script = ['{"time": 6.0, "key": "UpArrow", "down": true}', '{"time": 24.0, "key": "UpArrow", "down": false}'].join('\n') + '\n';
const args = ['--level', '0', '--dt', '0.0166667', '--frames', String(frames), '--now', '1700000000', '--seed', '1'];

// The native build's frame cost with a window (under xvfb-run where there is no display) and
// headless; a headless run lays out no screen, so the windowed run is the one to compare with.
function nativeSimulationMs(windowed) {
  const folder = mkdtempSync(join(tmpdir(), 'pawtrail-bench-'));
  writeFileSync(join(folder, 'walk.jsonl'), script);
  const game = [join(root, 'build/app/pawtrail'), ...(windowed ? [] : ['--headless']), ...args,
                '--data-dir', join(folder, 'data'), '--input', join(folder, 'walk.jsonl')];
  const command = windowed && !process.env.DISPLAY ? ['xvfb-run', '-a', '-s', '-screen 0 1080x1920x24', ...game] : game;
  const log = execFileSync(command[0], command.slice(1), { encoding: 'utf8', env: { ...process.env, PAWTRAIL_FRAME_COST: '1' } });
  rmSync(folder, { recursive: true, force: true });
  return Number(/Frame cost: simulation ([0-9.]+) ms/.exec(log)[1]);
}
const native = nativeSimulationMs(true);
const nativeHeadless = nativeSimulationMs(false);

const server = await serve(join(root, 'build-web'));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch({ phone: false });
// First visit: the first frame, and the input script put into the page's data folder.
const first = await browser.newPage();
const started = Date.now();
await first.goto(base);
await first.waitForFunction(() => window.pawtrailStats && window.pawtrailStats.frames > 0, null, { timeout: 60000 });
const firstFrame = await first.evaluate(() => window.pawtrailStats.firstFrameMs);
console.log(`first frame: ${firstFrame.toFixed(0)} ms after the page started loading (${Date.now() - started} ms as the driver saw it)`);
await first.evaluate((text) => window.pawtrailModule.FS.writeFile('/data/walk.jsonl', text), script);
await first.evaluate(() => window.pawtrailModule.pawtrailSyncStorage());
await first.waitForFunction(() => window.pawtrailStats.savesSynced);
await first.close();

const page = await browser.newPage();
const query = [...args, '--input', '/data/walk.jsonl'].join(' ');
await page.goto(base + '?args=' + encodeURIComponent(query));
await page.waitForFunction((n) => window.pawtrailStats && window.pawtrailStats.frames >= n, frames, { timeout: 600000, polling: 500 });
const web = await page.evaluate(() => window.pawtrailStats);
console.log(`native simulation ${native.toFixed(3)} ms per frame with a window, ${nativeHeadless.toFixed(3)} ms headless (${frames} frames)`);
console.log(`browser simulation ${web.simulationMs.toFixed(3)} ms per frame = ${(web.simulationMs / native).toFixed(2)} x native; ` +
            `drawing ${web.drawingMs.toFixed(3)} ms per frame (SwiftShader); walker at z ${web.walker ? web.walker.z.toFixed(1) : '-'}`);
await browser.close();
server.close();
