// The page's one reactive state record, read and written by the frame and every view.

import { SETTINGS_DEFAULTS } from './backend.generated.js';

/** The tabs of the title bar, in order; their ids are the values of ui.view. */
export const TABS = [
	{ id: 'play', label: 'Play' },
	{ id: 'mods', label: 'Mods' },
	{ id: 'screenshots', label: 'Screenshots' },
	{ id: 'skins', label: 'Skins' },
	{ id: 'settings', label: 'Settings' }
];

/** Settings as the page assumes them until get_settings has answered: the back end's defaults. */
export function defaultSettings() {
	return JSON.parse(JSON.stringify(SETTINGS_DEFAULTS));
}

export function initialState() {
	return {
		ready: false,
		view: 'play',
		account: null,
		accounts: [],
		skin: null,
		skins: {},
		skinsLoading: false,
		settings: defaultSettings(),
		// True once get_settings has answered: until then nothing is saved, so that a record of
		// defaults never replaces the stored one.
		settingsLoaded: false,
		versions: [],
		// True while the last read of the version list failed (offline with no copy kept).
		versionsFailed: false,
		selectedDrop: null,
		busy: false,
		phase: null,
		progress: null,
		settling: null,
		running: [],
		logs: [],
		logOpen: false,
		toasts: []
	};
}

export const ui = $state(initialState());

/** Puts every field back to its page-load value (tests). */
export function resetState() {
	Object.assign(ui, initialState());
}
