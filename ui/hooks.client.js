// Errors the router meets while loading a route also go to the console.
export function handleError({ error, status, message }) {
	console.error(`[ostrel] route error ${status}:`, error);
	return { message: error instanceof Error && status !== 404 ? error.message : message };
}
