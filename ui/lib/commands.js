// One method per back-end command: the snake_case name and camelCase argument keys.
import { invoke } from './transport.js';

const call = (name, args = {}) => invoke(name, args);

export const commands = {
	// analytics
	analyticsTrack: (name, props) => call('analytics_track', { name, props: props ?? null }),
	analyticsContext: (loc, tz, account) => call('analytics_context', { loc, tz, account }),

	// versions and settings
	getVersions: () => call('get_versions'),
	getSettings: () => call('get_settings'),
	setSettings: (s) => call('set_settings', { newSettings: s }),

	// accounts
	getAccounts: () => call('get_accounts'),
	signIn: () => call('sign_in'),
	cancelSignIn: () => call('cancel_sign_in'),
	switchAccount: (id) => call('switch_account', { id }),
	signOut: (id) => call('sign_out', { id }),

	// skins
	getSkin: (id) => call('get_skin', { id: id ?? null }),
	skinsList: () => call('skins_list'),
	skinImport: (name, png, variant) => call('skin_import', { name, pngBase64: png, variant }),
	skinImportFile: (path, variant) => call('skin_import_file', { path, variant }),
	skinRemove: (file) => call('skin_remove', { file }),
	skinSetVariant: (file, variant) => call('skin_set_variant', { file, variant }),
	skinCurrent: () => call('skin_current'),
	skinApply: (file, variant) => call('skin_apply', { file, variant }),
	skinReset: () => call('skin_reset'),
	skinsSyncAccount: () => call('skins_sync_account'),

	// capes
	capeUpload: (png) => call('cape_upload', { pngBase64: png }),
	capeRemove: () => call('cape_remove'),
	capeStatus: () => call('cape_status'),
	capeShare: (isPublic) => call('cape_share', { public: isPublic }),
	capeGallery: (offset, limit) => call('cape_gallery', { offset, limit }),
	capeGalleryImage: (uuid) => call('cape_gallery_image', { uuid }),
	capeAdopt: (uuid) => call('cape_adopt', { uuid }),
	capeImportFile: (path) => call('cape_import_file', { path }),
	capeSavePng: (name, png) => call('cape_save_png', { name, pngBase64: png }),
	capeRevealPng: (path) => call('cape_reveal_png', { path }),

	// mods
	getModPins: (dropId) => call('get_mod_pins', { dropId }),
	getModConflicts: (dropId) => call('get_mod_conflicts', { dropId }),
	searchModrinth: (dropId, query, offset, sort, category) =>
		call('search_modrinth', { dropId, query, offset, sort, category }),
	addExtraMod: (dropId, hit) => call('add_extra_mod', { dropId, hit }),
	removeMod: (slug) => call('remove_mod', { slug }),

	// import
	scanImport: () => call('scan_import'),
	importSettings: (dropId, options, servers, packs, worlds) =>
		call('import_settings', { dropId, options, servers, packs, worlds }),
	importClientLayout: (client, dropId, overwrite) =>
		call('import_client_layout', { client, dropId, overwrite }),

	// play
	play: (dropId) => call('play', { dropId }),
	stopGame: (dropId) => call('stop_game', { dropId }),
	getGameLog: () => call('get_game_log'),

	// performance and benchmarks
	fpsDoctorRun: (dropId) => call('fps_doctor_run', { dropId }),
	benchAbOptions: (dropId) => call('bench_ab_options', { dropId }),
	benchAbRun: (dropId, configA, configB, measureSecs) =>
		call('bench_ab_run', { dropId, configA, configB, measureSecs }),
	benchAbHistory: () => call('bench_ab_history'),

	// screenshots
	screenshotsList: (dropId) => call('screenshots_list', { dropId }),
	screenshotThumb: (path) => call('screenshot_thumb', { path }),
	screenshotRead: (path) => call('screenshot_read', { path }),
	screenshotDelete: (paths) => call('screenshot_delete', { paths }),
	screenshotSaveEdit: (path, png) => call('screenshot_save_edit', { path, pngBase64: png }),
	screenshotReveal: (path) => call('screenshot_reveal', { path }),
	screenshotCopy: (path) => call('screenshot_copy', { path }),

	// updates
	checkUpdate: () => call('check_update'),
	installUpdate: () => call('install_update')
};
