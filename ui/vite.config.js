import { sveltekit } from '@sveltejs/kit/vite';
import { defineConfig } from 'vite';

export default defineConfig({
	plugins: [sveltekit()],
	server: { port: 1420, strictPort: true },
	build: {
		emptyOutDir: true,
		// The 3D engine and the skin viewer on it are fetched only when a 3D preview first mounts.
		chunkSizeWarningLimit: 700,
		rolldownOptions: {
			output: {
				codeSplitting: {
					groups: [
						{ name: 'three', test: /node_modules[\\/]three[\\/]/ },
						{ name: 'skinview3d', test: /node_modules[\\/]skinview(3d|-utils)[\\/]/ }
					]
				}
			}
		}
	},
	resolve: process.env.VITEST ? { conditions: ['browser'] } : undefined,
	test: {
		include: ['tests/unit/**/*.test.js'],
		environment: 'node',
		// Ceilings for tests that hang, not for slow ones: a loaded machine stays far below them.
		testTimeout: 300000,
		hookTimeout: 300000
	}
});
