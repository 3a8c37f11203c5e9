// The shell's window operations, as the title bar uses them.
import { shell } from './transport.js';

export const appWindow = {
	minimize: () => shell('minimize'),
	toggleMaximize: () => shell('toggle_maximize'),
	close: () => shell('close'),
	isMaximized: () => shell('is_maximized'),
	startDragging: () => shell('start_dragging'),
	appVersion: () => shell('app_version')
};
