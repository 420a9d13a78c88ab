// Test stand-in for the host activity: records what the native side passes to it.
package org.frostella.game;

import java.util.ArrayList;
import java.util.List;

public final class AppActivity {
    private static final List<String> received = new ArrayList<>();

    // The game's native entry; the test registers the native side (RegisterNatives), as loading
    // libfrostella.so would bind it by its name.
    public static native void nativeInit(String writableDir, String contentDir);

    public static void ShareImageAndroidJNI(String fileName) {
        received.add(fileName);
    }

    public static void ShareImageFailing(String fileName) {
        throw new IllegalStateException("the host refused " + fileName);
    }

    // Everything received so far, joined with '|'; clears the record.
    public static String takeReceived() {
        String all = String.join("|", received);
        received.clear();
        return all;
    }
}
