import adapter from '@sveltejs/adapter-static';

/** The launcher embeds the built files, so the app is a static single-page app. */
const config = {
	kit: {
		adapter: adapter({
			pages: '../build',
			assets: '../build',
			fallback: 'index.html',
			precompress: false,
			strict: true
		}),
		files: {
			lib: 'lib',
			routes: 'routes',
			appTemplate: 'app.html',
			errorTemplate: 'error.html',
			assets: 'static',
			hooks: { client: 'hooks.client', server: 'hooks.server', universal: 'hooks' },
			params: 'params'
		},
		alias: {
			$views: 'views'
		},
		output: { bundleStrategy: 'split' },
		version: { pollInterval: 0 }
	}
};

export default config;
