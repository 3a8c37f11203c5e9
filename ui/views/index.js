// The component of each view, by view id; a view not listed shows an empty page.
import SkinsView from './skins/SkinsView.svelte';

export const VIEWS = { skins: SkinsView };
