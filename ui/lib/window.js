// The shell's window operations, as the title bar uses them, and the window's own events.
import { shell, listen } from './transport.js';

export const appWindow = {
	minimize: () => shell('minimize'),
	toggleMaximize: () => shell('toggle_maximize'),
	close: () => shell('close'),
	isMaximized: () => shell('is_maximized'),
	startDragging: () => shell('start_dragging'),
	appVersion: () => shell('app_version'),
	/** The window was resized ({width, height}); resolves with the function that ends it. */
	onResized: (handler) => listen('window://resized', handler),
	/** The window was maximised, restored, minimised or shown again ({maximized, minimized}). */
	onState: (handler) => listen('window://state', handler)
};
