// The component of each view, by view id; a view not listed shows an empty page.
import PlayView from './PlayView.svelte';
import ModsView from './ModsView.svelte';
import SettingsView from './SettingsView.svelte';
import ScreenshotsView from './screenshots/ScreenshotsView.svelte';
import SkinsView from './skins/SkinsView.svelte';

export const VIEWS = {
	play: PlayView,
	mods: ModsView,
	settings: SettingsView,
	screenshots: ScreenshotsView,
	skins: SkinsView
};
