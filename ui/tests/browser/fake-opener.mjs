#!/usr/bin/env node
// The system browser's stand-in for the browser tests on the real back end: the launcher opens
// the Microsoft sign-in page with it, and it goes straight back to the launcher's loopback
// listener with a code, as the browser does once the player has signed in.
const page = new URL(process.argv[2]);
const back = new URL(page.searchParams.get('redirect_uri'));
back.searchParams.set('code', 'fake-authorization-code');
back.searchParams.set('state', page.searchParams.get('state') ?? '');
const r = await fetch(back);
await r.text();
