// Debian's chromium under playwright-core: found on PATH (or $PAWTRAIL_CHROMIUM), with a fresh
// profile, WebGL2 through SwiftShader and none of its background connections.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
  if (process.env.PAWTRAIL_CHROMIUM) return process.env.PAWTRAIL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('chromium not found on PATH (or set PAWTRAIL_CHROMIUM)');
}

// A browser context of its own profile (so its IndexedDB lasts across pages and reloads).
// `phone` makes it a 390 x 844 touch phone; otherwise a desktop window of the same size.
export async function launch({ phone = true } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'pawtrail-chromium-'));
  const args = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width: 390, height: 844 }, hasTouch: phone, isMobile: phone, deviceScaleFactor: 1,
  });
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return context;
}
