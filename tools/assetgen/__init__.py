"""Generator of the game's own images, sounds and font copies (see tools/README.md)."""
