"""Skeletons: filled in below."""


def frames():
    return {}


def write(out):
    pass
