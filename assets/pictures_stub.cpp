// The embedded pictures are added to this library as resources.
