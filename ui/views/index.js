// The component of each view, by view id; a view not listed shows an empty page.
import ScreenshotsView from './screenshots/ScreenshotsView.svelte';
import SkinsView from './skins/SkinsView.svelte';

export const VIEWS = { screenshots: ScreenshotsView, skins: SkinsView };
