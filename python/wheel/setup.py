# The package holds a compiled module built by CMake beforehand: its wheel
# is for this platform and this Python only, never a pure one.
from setuptools import setup
from setuptools.dist import Distribution


class CompiledDistribution(Distribution):
    def has_ext_modules(self):
        return True


setup(distclass=CompiledDistribution)
