// Saving a cape sheet into the Downloads folder, announced with a "Show in folder" action.
import { commands } from '../commands.js';
import { pushToast, showError } from '../client.svelte.js';
import { baseName } from './images.js';

/**
 * Saves the PNG (Base64) under name and shows message(fileName) as a success toast.
 * A failed save rejects to the caller; a failed reveal shows its sentence.
 */
export async function saveCapePng(name, pngBase64, message) {
	const path = await commands.capeSavePng(name, pngBase64);
	pushToast('success', message(baseName(path)), {
		action: {
			label: 'Show in folder',
			run: () => commands.capeRevealPng(path).catch((e) => showError(e))
		}
	});
	return path;
}
