// The page's one reactive state record, read and written by the frame and every view.

/** The tabs of the title bar, in order; their ids are the values of ui.view. */
export const TABS = [
	{ id: 'play', label: 'Play' },
	{ id: 'mods', label: 'Mods' },
	{ id: 'screenshots', label: 'Screenshots' },
	{ id: 'skins', label: 'Skins' },
	{ id: 'settings', label: 'Settings' }
];

/** Settings as the page assumes them until get_settings has answered. */
export function defaultSettings() {
	return {
		msa_client_id: null,
		memory_mib: null,
		prefer_vulkan: false,
		discord_presence: true,
		crash_reporting: false,
		usage_stats: null,
		consent_age_16: null,
		skin_history_lookup: false,
		presence_badges: true,
		nv_threaded_opt_off: false,
		nv_prefer_max_pstate: false,
		optional_mods: {},
		import_prompted: false,
		last_played: null,
		account_settings: {}
	};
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
		versions: [],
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
